#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

#include <memory>
#include <string>

namespace client {

/// Holds an animator bool set while a pointer presses the control it belongs to: pressing sets `paramName`
/// true, releasing sets it false. The touch buttons use it to sink under the finger.
class SetAnimatorBoolWhileHeld : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    std::string paramName = "Held";

    /// A pointer went down on the control.
    void OnPointerDown() { Set(true); }
    /// The pointer was lifted.
    void OnPointerUp() { Set(false); }

    /// The press animation of a touch button: a bool "Held" that sinks the button's object to `HeldScale` of its
    /// size over a short fade, and brings it back when released. Shared by every button.
    static std::shared_ptr<const engine::Controller> ButtonController();
    static constexpr float HeldScale = 0.86f;

    BOOST_DESCRIBE_CLASS(SetAnimatorBoolWhileHeld, (), (animator, paramName), (), ())

private:
    void Set(bool held);
};

} // namespace client
