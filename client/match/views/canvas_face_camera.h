#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

namespace engine {
class Object;
}

namespace client {

/// Keeps a panel in the world facing the main camera, turned a half turn about its own x or y axis when asked.
class CanvasFaceCamera : public engine::Component {
public:
    bool InvertX = false;
    bool InvertY = false;
    BOOST_DESCRIBE_CLASS(CanvasFaceCamera, (), (InvertX, InvertY), (), ())

    /// Turns `object` to look at the camera's point at its screen position and depth 0: for the orthographic
    /// match camera straight back along the view, so that the object lies parallel to the screen.
    static void TransformFaceCamera(engine::Object& object);
    void UpdateTransform(engine::Object& object) const;

protected:
    void OnCreate() override;
    void LateUpdate() override;
};

} // namespace client
