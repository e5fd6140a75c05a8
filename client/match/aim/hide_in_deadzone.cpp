/*
 * Each frame the owning indicator's update reaches this hook, which shows its object when the
 * input state holds a fire direction and hides it when there is none.
 */
#include "client/match/aim/hide_in_deadzone.h"

#include "client/foundation/show_hide.h"
#include "client/match/controls/input_module.h"
#include "client/match/views/show_and_hide_drawables.h"
#include "platform/engine/scene/object.h"

namespace client {

void HideInDeadzone::InitializeIndicator(sim::Character*, CharacterManager&, std::int32_t) {}

void HideInDeadzone::UpdateIndicator(sim::Character*) {
    SetShown(InputModule::inputState().fireDirection_WorldCoordinates.has_value());
}

void HideInDeadzone::IndicatorComplete(sim::Character*, std::int32_t) {}

void HideInDeadzone::SetShown(bool shown) {
    shown_ = shown;
    // Looked up on first use and again whenever the handle yields null, so the calls below have a
    // target.
    if (showHide_.Get() == nullptr) showHide_ = &ShowAndHideDrawables::On(GetObject());
    if (shown)
        showHide_.Get()->Show();
    else
        showHide_.Get()->Hide();
}

} // namespace client
