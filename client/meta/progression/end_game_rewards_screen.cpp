/*
 * Fills the end-of-match rewards screen from a recorded result and animates its experience and
 * medal bars slice by slice. The behavior's ShowScreen hands a waiting record to Refresh, which
 * writes the texts and gives both bars their boundaries and running totals, and then restarts the
 * screen's animation. The Animate methods play the slices and report through a callback when the
 * bars involved are done, so they can be chained. A victory jump waits in Update until the hero
 * can play it. DonePressed and PlayAgain move the menu on and destroy the screen.
 */
#include "client/meta/progression/end_game_rewards_screen.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/progression.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/meta/progression/end_game_rewards_screen_animation.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/victory_road.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <memory>

namespace client::UI {

namespace {

void SetText(const engine::Handle<engine::Text>& handle, std::string text) {
    if (engine::Text* widget = handle.Get()) widget->text = std::move(text);
}

std::string Plus(std::int64_t value) {
    return "+" + std::to_string(value);
}

/// The float's shortest form, as "50" or "12.5".
std::string FloatText(float value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals, so 12.5 arrives as "12.500000" and loses its zeros. For
    // 50 the stripping stops at the point, which protects the whole number's own zero; the point
    // is then dropped.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

void Fire(const engine::Handle<engine::Animator>& handle, const char* trigger) {
    if (engine::Animator* animator = handle.Get(); animator && animator->HasParameter(trigger))
        animator->SetTrigger(trigger);
}

} // namespace

// Builds the medal bar's marks: 0, the thresholds, then one every 50 medals until the last lies
// above finalMedals. With thresholds 100 and 200 and 260 medals, beyond is 60, so 60 / 50 + 1 = 2
// marks are added and the result is 0, 100, 200, 250, 300. The thresholds must be ascending, since
// the last entry is taken as the highest.
std::vector<float> EndGameRewardsScreen::MedalBoundaries(const std::vector<std::int32_t>& thresholds,
                                                         std::int32_t finalMedals) {
    std::vector<float> points{0};
    for (std::int32_t threshold : thresholds) points.push_back(static_cast<float>(threshold));
    const std::int64_t last = thresholds.empty() ? 0 : thresholds.back();
    const std::int64_t beyond = std::int64_t{finalMedals} - last;
    // A total up to 49 short of the last threshold still gets one mark past it, because integer
    // division rounds towards zero: -40 / 50 + 1 = 1. From 50 short on, none is added.
    if (beyond >= -49)
        for (std::int64_t k = 1; k <= beyond / 50 + 1; ++k) points.push_back(static_cast<float>(last + 50 * k));
    return points;
}

void EndGameRewardsScreen::Refresh(const EndGameRewardsScreenInitInfo& record) {
    initInfo_ = record;
    const DetailedRewards rewards = record.rewards ? *record.rewards : DetailedRewards{};
    SetText(headerText, rewards.victory ? "victory!" : "defeat");
    SetUpExperienceBar(rewards, record.experienceBefore);
    SetUpMedalBar(rewards, record.medalsBefore);
    if (BackendSingleton::InstanceInitialized()) {
        // The selected hero stands on the screen's own stage and jumps for joy on a victory. Before the player
        // record is loaded (a server that refused the login) the stage stays empty and the rest still fills.
        const auto shown =
            MenuHeroManager::GetAssetFromId(BackendSingleton::Instance()->GetPlayerData().selectedHeroId);
        if (MenuHeroManager* heroes = heroManager.Get(); heroes && shown) {
            heroes->ShowHero(shown, HeroMaterial::MenuDiffuse);
            jumpPending_ = rewards.victory;
        }
    }
    SetText(baseExperienceText, std::to_string(record.experienceBefore));
    SetText(baseMedalsText, std::to_string(record.medalsBefore));
    SetText(gainedExperienceText, Plus(rewards.baseExperienceGained));
    SetText(gainedMedalsText, Plus(rewards.baseMedalsGained));
    if (rewards.happyHour) {
        SetText(happyHourHeaderText,
                "Happy hour! +" + FloatText(rewards.happyHourRewardMultiplier * 100) + "% rewards");
        SetText(happyHourExperienceText, Plus(rewards.HappyHourBonus().xp));
        SetText(happyHourMedalsText, Plus(rewards.HappyHourBonus().medals));
    } else {
        // Refresh can run again on the same screen, so the lines of a bonus that does not apply
        // are blanked.
        SetText(happyHourHeaderText, "");
        SetText(happyHourExperienceText, "");
        SetText(happyHourMedalsText, "");
    }
    if (rewards.onboarding) {
        SetText(onboardBonusHeaderText, "New player bonus!");
        SetText(onboardBonusMedalsText, Plus(rewards.OnboardBonus().medals));
    } else {
        SetText(onboardBonusHeaderText, "");
        SetText(onboardBonusMedalsText, "");
    }
    totalPartyXPBonus_ = 0;
    totalPartyMedalBonus_ = 0;
    if (rewards.numberOfOtherPartyMembers <= 0) {
        SetText(partyBonusHeaderText, "Party with players for bonus rewards!");
        SetText(partyBonusExperienceText, "+0");
        SetText(partyBonusMedalsText, "+0");
    } else {
        const auto others = static_cast<float>(rewards.numberOfOtherPartyMembers);
        totalPartyXPBonus_ = rewards.perPartyMemberXPBonus * others;
        totalPartyMedalBonus_ = rewards.perPartyMemberMedalBonus * others;
        // The count leaves out the player, so 2 others read as a 3 player party.
        SetText(partyBonusHeaderText, std::to_string(rewards.numberOfOtherPartyMembers + 1) + " player party bonus!");
        SetText(partyBonusExperienceText, Plus(rewards.PartyBonus().xp));
        SetText(partyBonusMedalsText, Plus(rewards.PartyBonus().medals));
    }
    const Rewards total = rewards.Total();
    SetText(totalExperienceText, Plus(total.xp));
    SetText(totalMedalsText, Plus(total.medals));
    if (engine::Object* party = confetti.Get()) party->SetActive(rewards.victory);
    for (EndGameRewardsScreenElement* element : GetObject().GetComponentsInChildren<EndGameRewardsScreenElement>(true))
        element->Apply(rewards.online);
}

void EndGameRewardsScreen::Update() {
    if (!jumpPending_ || !IsScreenInstanceVisible()) return;
    MenuHeroManager* heroes = heroManager.Get();
    engine::Object* hero = heroes ? heroes->HeroInstance() : nullptr;
    const auto* rig = hero ? hero->GetComponentInChildren<engine::Animator>() : nullptr;
    // The jump stays pending until the hero's animator has a controller. Past this point heroes
    // cannot be null, since rig was found through it.
    if (!rig || !rig->GetController()) return;
    jumpPending_ = false;
    heroes->Jump();
}

void EndGameRewardsScreenElement::Apply(bool onlineGame) {
    GetObject().SetActive(showInOfflineGames || onlineGame);
}

void EndGameRewardsScreen::SetUpExperienceBar(const DetailedRewards& rewards, std::int32_t before) {
    ProgressBonusBar* bar = xpBar.Get();
    if (!bar) return;
    const Rewards total = rewards.Total();
    std::vector<float> points;
    const std::int32_t first = XPToLevel(before);
    // The bar ends at the start of the level after the one reached, so it has two boundaries even
    // when nothing is gained. A negative total counts as zero here.
    const std::int32_t last = XPToLevel(before + std::max(total.xp, 0)) + 1;
    for (std::int32_t level = first; level <= last; ++level) points.push_back(static_cast<float>(LevelToXP(level)));
    const float base = static_cast<float>(before);
    // Each value is a running total: 100 before, then 20 base, 10 party and 5 happy hour gives
    // 100, 120, 130, 135.
    const float gained = base + static_cast<float>(rewards.BaseRewards().xp);
    const float party = gained + static_cast<float>(rewards.PartyBonus().xp);
    const float happy = party + static_cast<float>(rewards.HappyHourBonus().xp);
    // The label callback turns a boundary back into its level. The other callback holds this, so
    // the bar must not call it once the screen is destroyed.
    bar->Refresh(
        points, {base, gained, party, happy}, base,
        [](float boundary) { return std::to_string(XPToLevel(static_cast<std::int32_t>(boundary))); },
        [this] { PlayLevelUpPop(); });
}

void EndGameRewardsScreen::SetUpMedalBar(const DetailedRewards& rewards, std::int32_t before) {
    ProgressBonusBar* bar = medalsBar.Get();
    if (victoryRoadRewards.rewards.empty()) victoryRoadRewards = VictoryRoad::Rewards();
    // Sorting a copy leaves victoryRoadRewards in its own order. The ascending order makes next
    // the nearest reward and is what MedalBoundaries relies on.
    RewardsList road = victoryRoadRewards;
    road.SortByThreshold();
    std::shared_ptr<Reward> next;
    std::vector<std::int32_t> thresholds;
    for (const auto& reward : road.rewards) {
        thresholds.push_back(reward->unlockMedals);
        // Strictly above: at 100 medals the reward for 100 counts as reached and the one for 200
        // is next.
        if (!next && reward->unlockMedals > before) next = reward;
    }
    for (const auto& object : nextRewardObjects)
        if (engine::Object* shown = object.Get()) shown->SetActive(next != nullptr);
    if (next && !next->visuals.empty())
        for (const auto& image : nextRewardImages)
            if (engine::ImageView* picture = image.Get()) picture->source = IconSource(next->visuals);
    if (next) SetText(nextRewardLabel, next->GetRewardName());
    nextRewardUnlocked_ = false;
    if (!bar) return;
    const float base = static_cast<float>(before);
    const float gained = base + static_cast<float>(rewards.BaseRewards().medals);
    const float onboard = gained + static_cast<float>(rewards.OnboardBonus().medals);
    const float party = onboard + static_cast<float>(rewards.PartyBonus().medals);
    const float happy = party + static_cast<float>(rewards.HappyHourBonus().medals);
    // The final running total sets how far the marks reach: 180 medals, then 20 base, 10
    // onboarding, 5 party and 5 happy hour gives 180, 200, 210, 215, 220, and thresholds of 100
    // and 200 gain a mark at 250.
    bar->Refresh(MedalBoundaries(thresholds, static_cast<std::int32_t>(happy)), {base, gained, onboard, party, happy},
                 base, nullptr, [this] {
                     // However often the bar calls back, only the first call after a refresh shows
                     // the unlock.
                     if (std::exchange(nextRewardUnlocked_, true)) return;
                     for (const auto& object : nextRewardUnlockedObjects)
                         if (engine::Object* shown = object.Get()) shown->SetActive(true);
                     for (const auto& animator : nextRewardUnlockedAnimators) Fire(animator, "Play");
                     if (engine::Text* label = nextRewardLabel.Get())
                         label->text = "<color=#FFDD33>" + rewardUnlockedText + "</color>";
                 });
}

namespace {

/// Animates `slider` on `bar`, or reports done at once when either is missing.
void AnimateOn(const engine::Handle<ProgressBonusBar>& bar, const engine::Handle<engine::Slider>& slider,
               std::function<void()> finished) {
    ProgressBonusBar* shown = bar.Get();
    const engine::Slider* part = slider.Get();
    if (shown && part)
        shown->StartAnimation(*part, std::move(finished));
    else if (finished)
        finished();
}

} // namespace

void EndGameRewardsScreen::AnimateBoth(const engine::Handle<engine::Slider>& xpSlider,
                                       const engine::Handle<engine::Slider>& medalSlider,
                                       std::function<void()> finished) {
    // Both bars report to one counter; the second to finish runs the callback.
    auto remaining = std::make_shared<int>(2);
    // Each bar gets its own copy of done, so the count sits in a shared_ptr that the copies have
    // in common and that outlives this call.
    auto done = [remaining, finished = std::move(finished)] {
        if (--*remaining == 0 && finished) finished();
    };
    // A missing bar or slider reports at once, taking the count from 2 to 1, and the other still
    // has to finish. With both sides missing, finished runs before AnimateBoth returns.
    AnimateOn(xpBar, xpSlider, done);
    AnimateOn(medalsBar, medalSlider, done);
}

void EndGameRewardsScreen::AnimateBase(std::function<void()> finished) {
    AnimateBoth(baseXpSlider, baseMedalsSlider, std::move(finished));
}

void EndGameRewardsScreen::AnimateGained(std::function<void()> finished) {
    // The gained slices start from the callback of the base ones. The lambda is mutable so that it
    // can move the stored callback on, which means it must run only once.
    AnimateBase([this, finished = std::move(finished)]() mutable {
        AnimateBoth(gainedXpSlider, gainedMedalsSlider, std::move(finished));
    });
}

// Onboarding has a slice on the medal bar alone; SetUpExperienceBar passes no onboarding value.
void EndGameRewardsScreen::AnimateOnboarding(std::function<void()> finished) {
    AnimateOn(medalsBar, onboardMedalsSlider, std::move(finished));
}

void EndGameRewardsScreen::AnimatePartyBonusGained(std::function<void()> finished) {
    AnimateBoth(partyXpSlider, partyMedalsSlider, std::move(finished));
}

void EndGameRewardsScreen::AnimateHappyHourGained(std::function<void()> finished) {
    AnimateBoth(happyHourXpSlider, happyHourMedalsSlider, std::move(finished));
}

void EndGameRewardsScreen::NextSliderState() {
    if (ProgressBonusBar* bar = xpBar.Get()) bar->NextSliderState();
    if (ProgressBonusBar* bar = medalsBar.Get()) bar->NextSliderState();
}

void EndGameRewardsScreen::PlayLevelUpPop() {
    // Objects are switched on before the triggers fire, so an animator sitting on one of them is
    // active when it gets Play.
    for (const auto& object : levelUpObjects)
        if (engine::Object* shown = object.Get()) shown->SetActive(true);
    for (const auto& animator : levelupAnimators) Fire(animator, "Play");
    if (engine::SoundSource* sound = levelUpAudio.Get()) sound->Play();
}

void EndGameRewardsScreen::DonePressed() {
    // The screen goes with its hero; the next match's end builds a fresh one.
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->Ok();
    GetWorld().Destroy(GetObject());
}

void EndGameRewardsScreen::PlayAgain() {
    // Set before DonePressed, which moves the menu on, so the flag is already in place for the
    // state entered next.
    MenuStateSingleton::reenterMatchmaking = true;
    DonePressed();
}

void EndGameRewardsBehavior::ShowScreen() {
    EndGameRewardsScreen* screen = InstantiateIfMissing();
    auto& record = EndGameRecords::RewardsSlot();
    if (screen && record) {
        screen->Refresh(*record);
        // The reference is to the slot itself, so this empties it: entering the state again
        // without a new result does not refill the screen.
        record.reset();
    }
    Screen<EndGameRewardsScreen>::ShowScreen();
    // Restarted after Refresh, so the animation begins with bars that already hold the new
    // boundaries and totals.
    if (screen)
        if (auto* animation = screen->GetObject().GetComponentInChildren<EndGameRewardsScreenAnimation>(true))
            animation->Restart();
}

} // namespace client::UI
