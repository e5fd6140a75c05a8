#pragma once

#include "client/match/controls/input_module.h"
#include "client/match/controls/touch_movement_area.h"
#include "client/match/controls/touch_skill_area.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace client {

/// The touch controls: the floating movement pad on the left (`movementArea`) and the ability buttons with the
/// aiming pad on the right (`skillArea`). Touch is the active scheme when a match starts. The controls are
/// shown only while the local hero lives and a round runs; they are laid out anew for the screen every frame.
class TouchInput : public InputModule {
public:
    float deadzone = 0.2f; ///< Normalised pull below which a press counts as a tap.
    /// The template of the mark that a press on cooldown plays over its button.
    std::string cooldownFeedbackView = "match/cooldown_mark.json";

    TouchMovementArea movementArea;
    TouchSkillArea skillArea;

    static TouchInput* Instance();
    /// Whether a finger holds the movement pad or a button.
    [[nodiscard]] bool inUse() const override { return movementArea.hasActiveTouch() || skillArea.hasActiveTouch(); }
    [[nodiscard]] bool ControlsShown() const { return skillArea.Shown(); }
    [[nodiscard]] const CirclePad& MovementPad() const { return movementArea.circlePad; }
    [[nodiscard]] const CirclePad& AimPad() const { return skillArea.circlePad; }
    /// Every placed ability button, shown or not, in layout order.
    [[nodiscard]] const auto& Buttons() const { return skillArea.bottomRightButtons.layoutOrder; }
    [[nodiscard]] const SkillButton& ExtraButton() const { return skillArea.bottomCenterButtons.front().skillButton; }
    /// Whether the ability buttons are laid out and show the local hero's abilities.
    [[nodiscard]] bool ButtonsBuilt() const { return skillArea.bottomRightButtons.Initialized(); }
    /// Lets the button of ability slot `slot` be pressed, or holds it greyed out until allowed again; a tutorial
    /// allows only the abilities its step teaches. Slots past the buttons are ignored.
    void SetButtonInteractable(std::size_t slot, bool interactable);
    [[nodiscard]] ScreenArea TouchableArea() const { return movementArea.touchableArea; }
    [[nodiscard]] ScreenArea PadBounds() const { return movementArea.circlePadBounds; }
    /// The ground direction (world x, z) of a vector on the screen, from the main camera's axes.
    [[nodiscard]] glm::vec2 WorldCoordinates(glm::vec2 screen) const;
    /// Round-ended and round-started: the controls hide between the two.
    void SetRoundEnd() { roundEnd_ = true; }
    void UnsetRoundEnd() { roundEnd_ = false; }

    BOOST_DESCRIBE_CLASS(TouchInput, (), (deadzone, cooldownFeedbackView), (), ())

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void ReadInput() override;

private:
    void Layout();
    /// Builds the authored cooldown mark under this object; null when it cannot be built.
    engine::Object* BuildCooldownFeedback();

    bool roundEnd_ = false;
    std::vector<kit::Subscription> events_;
};

} // namespace client
