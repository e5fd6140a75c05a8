#include "client/meta/progression/end_game_rewards_screen_tester.h"

#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/end_game_rewards_screen_animation.h"
#include "client/meta/progression/screen_templates.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <memory>

namespace client::UI {

void EndGameRewardsScreenTester::Update() {
    if (shown_) return;
    waited_ += GetWorld().Clock().deltaTime;
    if (waited_ >= delay) ShowRewards();
}

bool EndGameRewardsScreenTester::ShowRewards() {
    shown_ = true;
    EndGameRewardsScreen* live = EndGameRewardsScreen::Instance();
    if (!live) {
        ScreenTemplates::InstantiateOnCanvas(GetWorld(), screen);
        live = EndGameRewardsScreen::Instance();
    }
    if (!live) {
        engine::Logger::Error("The rewards screen tester found no rewards screen in " + screen);
        return false;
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
