#include "client/match/aim/hide_in_deadzone.h"

#include "client/flow/menu/show_hide.h"
#include "client/match/controls/input_module.h"
#include "platform/engine/graphics/drawable.h"
#include "platform/engine/scene/object.h"

namespace client {

void HideInDeadzone::InitializeIndicator(sim::Character*, CharacterManager&, std::int32_t) {}

void HideInDeadzone::UpdateIndicator(sim::Character*) {
    SetShown(InputModule::inputState().fireDirection_WorldCoordinates.has_value());
}

void HideInDeadzone::IndicatorComplete(sim::Character*) {}

void HideInDeadzone::SetShown(bool shown) {
    shown_ = shown;
    if (auto* showHide = GetObject().GetComponent<ShowHide>()) {
        if (shown)
            showHide->Show();
        else
            showHide->Hide();
        return;
    }
    for (engine::Drawable* drawable : GetObject().GetComponentsInChildren<engine::Drawable>(true))
        drawable->SetEnabled(shown);
}

} // namespace client
