#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/data/field_table.h"
#include "platform/engine/widgets/button.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client::UI {

/// A button that plays its own animation: a press fires `pressTrigger` on `animator`, a click fires
/// `clickTrigger` and then runs `pressed` (after the button's own click actions).
class AnimatorButton : public engine::Button {
public:
    engine::Handle<engine::Animator> animator;
    std::string pressTrigger = "Press";
    std::string clickTrigger = "Click";
    std::vector<engine::Action> pressed;
    BOOST_DESCRIBE_CLASS(AnimatorButton, (engine::Button), (animator, pressTrigger, clickTrigger, pressed), (), ())

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnClick(const engine::PointerEvent& event) override;

private:
    void Fire(const std::string& trigger);
};

} // namespace client::UI
