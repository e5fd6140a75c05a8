#pragma once

#include "client/match/controls/circle_pad.h"
#include "client/match/controls/input_module.h"
#include "client/match/controls/screen_area.h"
#include "platform/engine/input/input.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace client {

/// One touch button: where it is, which input slot it presses, and how it looks.
struct SkillButton {
    ScreenArea rect;
    std::optional<int> inputIdx; ///< Empty: not pressable.
    std::int32_t ability = 0;    ///< The ability it shows, 0 for none.
    bool pressed = false;
    bool interactable = true;
    bool visible = false;
    float cooldownMark = 0; ///< Seconds left of the cooldown mark.

    /// White while pressable and not pressed, grey otherwise.
    [[nodiscard]] float Brightness() const { return !pressed && interactable ? 1.0f : 0.5f; }
};

/// The touch controls: a floating movement pad on the left, one button per ability at the bottom right (plus
/// one at the bottom centre for the hero's other input, such as the bomb action) and an aiming pad under the
/// finger while an aimable ability is held. The hero walks at full speed along the pad's pull; a tap of an
/// aimable ability casts unaimed with the tap length, a pull out of the dead zone aims. Shown only while the
/// local hero lives and a round runs.
class TouchInput : public InputModule {
public:
    float deadzone = 0.2f; ///< Normalised pull below which a press counts as a tap.

    static TouchInput* Instance();
    [[nodiscard]] bool inUse() const override { return movementHeld_ || skillHeld_; }
    [[nodiscard]] bool ControlsShown() const { return shown_; }
    [[nodiscard]] const CirclePad& MovementPad() const { return movementPad_; }
    [[nodiscard]] const CirclePad& AimPad() const { return aimPad_; }
    [[nodiscard]] const std::vector<SkillButton>& Buttons() const { return buttons_; }
    [[nodiscard]] const SkillButton& ExtraButton() const { return extra_; }
    /// Whether the ability buttons are laid out and show the local hero's abilities.
    [[nodiscard]] bool ButtonsBuilt() const;
    /// Lets the ability button `index` (in the order they show) be pressed, or holds it greyed out until allowed
    /// again; a tutorial allows only the abilities its step teaches. Indices past the buttons are ignored.
    void SetButtonInteractable(std::size_t index, bool interactable);
    [[nodiscard]] ScreenArea TouchableArea() const { return touchableArea_; }
    [[nodiscard]] ScreenArea PadBounds() const { return padBounds_; }
    /// The ground direction (world x, z) of a vector on the screen, from the main camera's axes.
    [[nodiscard]] glm::vec2 WorldCoordinates(glm::vec2 screen) const;

    BOOST_DESCRIBE_CLASS(TouchInput, (), (deadzone), (), ())

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    void Layout();
    void OnMovementTouch(const engine::Touch& touch);
    void OnSkillTouch(const engine::Touch& touch);
    void StartAiming(const engine::Touch& touch);
    void MovementStep();
    void AimingStep();
    void ButtonsStep();
    void Show(bool shown);

    CirclePad movementPad_;
    CirclePad aimPad_;
    ScreenArea touchableArea_;
    ScreenArea padBounds_;
    glm::vec2 padRest_{0.0f};
    std::vector<SkillButton> buttons_;
    SkillButton extra_;
    std::vector<int> indices_;
    std::vector<bool> held_; ///< Per button: greyed out until allowed again.
    bool movementHeld_ = false;
    bool skillHeld_ = false;
    bool aiming_ = false;
    bool hasExitedDeadzone_ = false;
    float aimTap_ = 0;
    bool roundEnd_ = false;
    bool shown_ = false;
    std::uint64_t movementHandler_ = 0;
    std::uint64_t skillHandler_ = 0;
    std::vector<kit::Subscription> events_;
};

} // namespace client
