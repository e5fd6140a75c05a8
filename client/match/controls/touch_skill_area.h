#pragma once

#include "client/match/controls/ability_aim.h"
#include "client/match/controls/circle_pad.h"
#include "client/match/controls/extra_skill_button.h"
#include "client/match/controls/input_state.h"
#include "client/match/controls/skill_buttons.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene/handle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class World;
}

namespace client {

/// The right-hand side of the touch controls: the ability buttons at the bottom right, the extra buttons at the
/// bottom centre, and the aiming pad shown under the finger while an aimable ability is held. A finger on a
/// button selects its input slot and holds it cast until lifted; for an aimable ability the pull out of the
/// dead zone aims (direction and length), while a tap casts unaimed with the ability's tap length. Pressing an
/// ability that is still cooling down plays the button's cooldown mark and is passed on all the same.
class TouchSkillArea {
public:
    CirclePad circlePad;   ///< The aiming pad, shown only while aiming.
    float deadzone = 0.2f; ///< Normalised pull below which a press counts as a tap.
    /// The authored cooldown mark (inactive) that the buttons copy over themselves.
    engine::Handle<engine::Object> cooldownFeedback;
    SkillButtons bottomRightButtons;
    std::vector<ExtraSkillButton> bottomCenterButtons = std::vector<ExtraSkillButton>(1);
    bool aiming = false;
    bool hasExitedDeadzone = false;
    const AbilityAim* aimingAbility = nullptr;

    /// Whether a finger holds a button.
    [[nodiscard]] bool hasActiveTouch() const { return hasActiveTouch_; }
    [[nodiscard]] bool Shown() const { return shown_; }
    void Show() { shown_ = true; }
    /// Hides the buttons and the aiming pad; a held press goes on until its finger lifts.
    void Hide();

    /// Starts taking new fingers; `state` is the touch module's input, written by the presses.
    void OnBecomesActive(InputState& state);
    void OnBecomesInactive();
    /// One rendered frame: lays the buttons out for the local hero and, while aiming, turns the aiming pad's pull
    /// into the aim on the ground.
    void Step(engine::World& world);

private:
    void OnTouch(const engine::Touch& touch);
    SkillButton* HitTest(glm::vec2 point);
    void StartAiming(const engine::Touch& touch, const AbilityAim& ability, std::function<void()> release);
    void AimingStep(engine::World& world);

    InputState* state_ = nullptr;
    bool hasActiveTouch_ = false;
    bool shown_ = false;
    std::uint64_t handler_ = 0;
    bool listening_ = false;
};

} // namespace client
