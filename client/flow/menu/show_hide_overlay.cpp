/*
 * Recomputes an overlay's visibility each frame from the listed screens and blockers, as long as
 * the visuals are still as it left them.
 */
#include "client/flow/menu/show_hide_overlay.h"

#include <algorithm>

namespace client::UI {

void ShowHideOverlay::Update() {
    engine::Object* shown = visuals.Get();
    if (!shown) return;
    // After hiding, overlayHidden is true and the active flag false; equal values mean the two no
    // longer match.
    if (shown->ActiveSelf() == overlayHidden) return; // someone else changed them
    const bool anyScreen = std::ranges::any_of(screenWhitelist, [](const engine::Handle<ScreenBase>& screen) {
        return screen && screen->IsScreenInstanceVisible();
    });
    // A blocker under an inactive parent does not count.
    const bool anyBlocker = std::ranges::any_of(objBlacklist, [](const engine::Handle<engine::Object>& object) {
        return object && object->ActiveInHierarchy();
    });
    const bool show = anyScreen && !anyBlocker;
    shown->SetActive(show);
    overlayHidden = !show;
}

} // namespace client::UI
