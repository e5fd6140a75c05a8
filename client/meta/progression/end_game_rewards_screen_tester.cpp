/*
 * Waits out the delay, builds the rewards screen, hands it a record made from its own fields and
 * restarts the reveal. Update repeats the attempt each frame until shown_ is set, and from then on
 * waits for the screen to go so that the lobby can come back.
 */
#include "client/meta/progression/end_game_rewards_screen_tester.h"

#include "client/flow/lobby/lobby.h"
#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/end_game_rewards_screen_animation.h"
#include "client/meta/progression/screen_templates.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <memory>

namespace client::UI {

void EndGameRewardsScreenTester::Update() {
    if (shown_) {
        if (lobbyPutAway_ && !EndGameRewardsScreen::Instance()) {
            lobbyPutAway_ = false;
            Lobby::ShowScreen();
        }
        return;
    }
    waited_ += GetWorld().Clock().deltaTime;
    if (waited_ >= delay) ShowRewards();
}

bool EndGameRewardsScreenTester::ShowRewards() {
    if (!EndGameRewardsScreen::Instance() && !built_) {
        // Set before the build, so that the retries of later frames do not build a second screen
        // while the first has yet to take its place.
        built_ = true;
        if (!ScreenTemplates::InstantiateOnCanvas(GetWorld(), screen)) {
            // Ends the retries although nothing is shown, so the error is logged once.
            shown_ = true;
            engine::Logger::Error("The rewards screen tester could not build " + screen);
            return false;
        }
    }
    // A screen built under a canvas that is not active yet takes its place once the canvas is.
    EndGameRewardsScreen* live = EndGameRewardsScreen::Instance();
    if (!live) return false;
    shown_ = true;
    // After a match nothing of the lobby stands beside the screen's hero and its level-up pop.
    if (Lobby::IsScreenVisible()) {
        Lobby::HideScreen();
        // Noted here so that a lobby that was not visible is not opened afterwards.
        lobbyPutAway_ = true;
    }
    EndGameRewardsScreen::ShowScreen();
    EndGameRewardsScreenInitInfo record;
    record.experienceBefore = expBefore;
    record.medalsBefore = medalsBefore;
    record.rewards =
        std::make_shared<DetailedRewards>(expGained, medalsGained, 0, happyHour, happyHourMultiplier, xpPartyMultiplier,
                                          medalsPartyMultiplier, victory, otherPartyMembers);
    live->Refresh(record);
    if (auto* animation = live->GetObject().GetComponentInChildren<EndGameRewardsScreenAnimation>(true))
        animation->Restart();
    return true;
}

} // namespace client::UI
