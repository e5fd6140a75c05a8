/*
 * Ties a try match's scene to the hero tutorial; the flag is read once, at start, so a later
 * change leaves the child as it was.
 */
#include "client/meta/onboarding/try_rookie_views.h"

#include "client/foundation/player_events.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"

namespace client {

void ShowDuringTryRookie::Start() {
    const auto children = GetObject().Children();
    if (!children.empty()) children.front()->SetActive(RookieTutorialOverlay::inTryRookie);
}

void RookieTryTextEvent::TrackRookieText() {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("rookie_onboarding_try_exit_msg");
}

} // namespace client
