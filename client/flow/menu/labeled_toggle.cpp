/*
 * Reads and writes a child toggle and label through handles that are filled on demand, and
 * repaints the picture from the toggle's state on every update. A missing child turns the call
 * that needs it into a no-op or an empty result.
 */
#include "client/flow/menu/labeled_toggle.h"

#include "platform/engine/scene/object.h"

namespace client {

engine::Toggle* LabeledToggle::GetToggle() {
    if (!toggle) toggle = GetObject().GetComponentInChildren<engine::Toggle>(true);
    return toggle.Get();
}

engine::Text* LabeledToggle::GetLabel() {
    if (!text) text = GetObject().GetComponentInChildren<engine::Text>(true);
    return text.Get();
}

std::string LabeledToggle::Text() {
    const engine::Text* label = GetLabel();
    // A missing label reads the same as a blank one.
    return label ? label->text : std::string();
}

void LabeledToggle::SetText(const std::string& value) {
    if (engine::Text* label = GetLabel()) label->text = value;
}

bool LabeledToggle::IsOn() {
    const engine::Toggle* own = GetToggle();
    return own && own->on;
}

void LabeledToggle::SetIsOn(bool on) {
    if (engine::Toggle* own = GetToggle()) own->SetOn(on);
}

// Polling the state means that a change made by the player or directly on the toggle shows up
// without any change event.
void LabeledToggle::Update() {
    engine::Toggle* own = GetToggle();
    if (!own) return;
    if (!background) background = GetObject().GetComponentInChildren<engine::ImageView>(true);
    if (engine::ImageView* image = background.Get()) image->colour = own->on ? toggledColor : untoggledColor;
}

} // namespace client
