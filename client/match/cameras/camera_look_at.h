#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

namespace engine {
class Object;
}

namespace client {

/// Turns its object to look at `target` every frame, after the rest of the frame's work.
class CameraLookAt : public engine::Component {
public:
    engine::Handle<engine::Object> target;
    BOOST_DESCRIBE_CLASS(CameraLookAt, (), (target), (), ())

protected:
    void LateUpdate() override;
};

} // namespace client
