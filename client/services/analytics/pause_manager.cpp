/*
 * Folds overlapping focus, pause and quit signals into single reports: losing focus sets paused,
 * so a pause or quit that follows reports nothing more.
 */
#include "client/services/analytics/pause_manager.h"

#include "client/foundation/player_events.h"

namespace client {

void PauseManager::PauseStateUpdated(bool newPauseState) {
    if (newPauseState == paused) return;
    if (report) {
        report(newPauseState);
    } else if (PlayerEvents* hub = PlayerEvents::Instance()) {
        if (newPauseState) {
            hub->HasPausedApp();
        } else {
            hub->HasActivatedApp();
        }
    }
    paused = newPauseState;
}

} // namespace client
