#pragma once

#include "client/match/controls/cooldown_mark.h"
#include "client/match/controls/screen_area.h"
#include "client/match/controls/set_animator_bool_while_held.h"
#include "platform/engine/scene/handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// One touch button: where it sits on the overlay, which input slot it presses, the icon it shows and the
/// cooldown marks it is playing.
class SkillButton {
public:
    ScreenArea rectTransform;      ///< The button's rectangle in overlay pixels.
    std::optional<int> inputIdx;   ///< The input slot it presses; empty: not pressable.
    std::int32_t ability = 0;      ///< The ability whose picture is the icon, 0 for none.
    std::string iconFile;          ///< An icon picture by file, for inputs that are not abilities.
    std::optional<glm::vec2> icon; ///< Where the icon is drawn while it follows a finger; empty: centred.
    bool active = false;           ///< Shown and hit-tested.
    /// The button's own object: its animator sinks it while a finger holds it.
    engine::Handle<SetAnimatorBoolWhileHeld> whileHeld;
    engine::Handle<engine::Object> cooldownFeedbackView;  ///< The mark each press on cooldown copies.
    engine::Handle<engine::Object> cooldownFeedbackUnder; ///< Where the copies are placed: the button's object.

    /// Makes the button's object under `parent`, with the press animation; `cooldownMark` is the mark to copy
    /// over it (null: none).
    void CreateView(engine::World& world, engine::Object& parent, const std::string& name,
                    engine::Object* cooldownMark);
    void SetPressed();
    void SetUnpressed();
    /// The button's drawn size as a share of its rectangle: below 1 while it is held down.
    [[nodiscard]] float HeldScale() const;
    void SetInteractable() { interactable_ = true; }
    void SetNonInteractable() { interactable_ = false; }
    [[nodiscard]] bool IsPressed() const { return pressed_; }
    [[nodiscard]] bool IsInteractable() const { return interactable_; }
    /// The icon's colour: white while pressable and not pressed, grey (0.5) otherwise.
    [[nodiscard]] float Brightness() const { return !pressed_ && interactable_ ? 1.0f : 0.5f; }
    /// Whether a touch at `point` (pixels) presses this button: shown, interactable, pressable and inside.
    [[nodiscard]] bool Hit(glm::vec2 point) const {
        return active && interactable_ && inputIdx.has_value() && rectTransform.Contains(point);
    }

    /// Copies `cooldownFeedbackView` under `cooldownFeedbackUnder`: one more mark plays over the button.
    void TriggerCooldownFeedback();
    /// The marks still playing over the button.
    [[nodiscard]] std::vector<const CooldownMark*> CooldownMarks() const;

private:
    bool pressed_ = false;
    bool interactable_ = true;
};

} // namespace client
