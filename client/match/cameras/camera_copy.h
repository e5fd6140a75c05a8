#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

namespace engine {
class SceneCamera;
}

namespace client {

/// Keeps `dstCamera`'s lens equal to `sourceCamera`'s: projection, orthographic height, field of view and clip
/// planes, copied every frame once the cameras have moved.
class CameraCopy : public engine::Component {
public:
    engine::Handle<engine::SceneCamera> sourceCamera;
    engine::Handle<engine::SceneCamera> dstCamera;
    BOOST_DESCRIBE_CLASS(CameraCopy, (), (sourceCamera, dstCamera), (), ())

protected:
    void OnBeforeDraw() override;
};

} // namespace client
