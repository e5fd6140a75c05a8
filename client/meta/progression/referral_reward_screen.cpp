#include "client/meta/progression/referral_reward_screen.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/level_up_popup.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/reward_milestone.h"
#include "platform/engine/platform/logger.h"

#include <algorithm>

namespace client::UI {

namespace {

std::shared_ptr<ReferralReward> TheReward() {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return catalogue ? catalogue->referralReward : nullptr;
}

} // namespace

bool ReferralRewardScreen::Waiting() {
    if (collecting_ || !BackendSingleton::InstanceInitialized()) return false;
    const auto reward = TheReward();
    return reward && reward->IsUnlocked() && !reward->IsCollected();
}

void ReferralRewardScreen::Update() {
    // Opens from the lobby only: a hidden screen elsewhere must not pull the menus away, nor this one cover a
    // level-up that is being congratulated on.
    if (IsScreenInstanceVisible() || !Lobby::IsScreenVisible() || LevelUpPopup::IsScreenVisible() || !Waiting()) return;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->ReferralRewardsScreen();
}

void ReferralRewardScreen::SetBobbing(bool on) {
    if (engine::Animator* animator = milestoneAnimator.Get();
        animator && animator->HasParameter("unlockedNotCollected"))
        animator->SetBool("unlockedNotCollected", on);
}

void ReferralRewardScreen::OnShowScreen(bool first) {
    static_cast<void>(first);
    const auto reward = TheReward();
    if (engine::Object* light = heroSpotlight.Get()) light->SetActive(true);
    SetBobbing(true);
    if (!reward) return;
    if (engine::Text* text = cardCount.Get()) text->text = "+" + std::to_string(reward->count);
    if (engine::ImageView* image = cardImage.Get()) image->source = IconSource(reward->visuals);
    bool modelShown = false;
    if (const RoomCatalogue::Hero* shown = RoomCatalogue::Current().HeroByName(reward->rewardVisuals))
        if (MenuHeroManager* stage = heroManager.Get()) {
            stage->ShowHero(*shown, HeroMaterial::MenuDiffuse);
            modelShown = stage->HeroInstance() != nullptr;
        }
    std::string hero = reward->rewardVisuals;
    std::transform(hero.begin(), hero.end(), hero.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (engine::ImageView* image = heroImage.Get()) {
        image->source = IconSource("hero_" + hero);
        image->colour.w = modelShown ? 0.0f : 1.0f;
    }
    if (engine::Text* text = thankYouText.Get())
        text->text = "You did it! Someone joined the fight in Skirlane thanks to you. Here's your " +
                     reward->GetRewardName() + "!";
}

void ReferralRewardScreen::OnHideScreen(bool first) {
    static_cast<void>(first);
    if (engine::Object* light = heroSpotlight.Get()) light->SetActive(false);
    if (MenuHeroManager* stage = heroManager.Get()) stage->HideHero();
    SetBobbing(false);
}

void ReferralRewardScreen::RewardsButtonPressed() {
    if (pressed_) {
        engine::Logger::Info("Skipping RewardPressed because this reward's already been pressed.");
        return;
    }
    pressed_ = true;
    TaskExtensions::DontWaitForCompletion(ShowRewards());
}

engine::Task<> ReferralRewardScreen::ShowRewards() {
    // From the press until the collected rewards are read back the backend's list may still show the reward as
    // waiting; cleared however this ends, also when the screen goes and takes the coroutine with it.
    struct Collecting {
        Collecting() { collecting_ = true; }
        ~Collecting() { collecting_ = false; }
        Collecting(const Collecting&) = delete;
        Collecting& operator=(const Collecting&) = delete;
    } const collecting;
    // The press is released and the screen closed however the reveal ends.
    std::exception_ptr failure;
    try {
        co_await ItemRewardMilestone::ShowRewards(TheReward());
    } catch (...) {
        failure = std::current_exception();
    }
    // The reveal's own screens lead the menus out of this screen's state; "ok" is only for a reveal that never
    // left it (a refused grant), so that no stray trigger skips a later screen.
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance(); menu && IsScreenVisible()) menu->Ok();
    pressed_ = false;
    if (BackendSingleton* backend = BackendSingleton::Instance(); backend && backend->HasConnection()) {
        try {
            static_cast<void>(co_await backend->Connection().RefreshRewards());
        } catch (const std::exception& error) {
            engine::Logger::Warn(std::string("ReferralRewardScreen: The rewards could not be read again: ") +
                                 error.what());
        }
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace client::UI
