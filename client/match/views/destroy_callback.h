#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <string_view>

namespace client {

/// Removes its own object when an animation on that object reaches its event "Destroy", so that a one-shot view
/// ends with its clip; a button's actions can call `Destroy` too.
class DestroyCallback : public engine::Component {
public:
    /// Destroys this component's object (at the end of the frame).
    void Destroy();

    BOOST_DESCRIBE_CLASS(DestroyCallback, (), (Destroy), (), ())

protected:
    void OnAnimationEvent(std::string_view name) override;
};

} // namespace client
