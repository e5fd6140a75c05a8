#pragma once

#include "client/backend/progression.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/screen.h"
#include "client/meta/progression/on_demand_screen_behavior.h"
#include "client/meta/progression/progress_bonus_bar.h"
#include "client/meta/progression/rewards_list.h"
#include "client/modes/end/end_game_records.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/sound_source.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace client::UI {

/// The last end-of-match screen: experience and medals before the match, the base gain and each bonus as
/// texts, and two bars that fill part by part (experience by levels, medals by the victory road's thresholds
/// and then by fifties). A level boundary pops the level-up, the first medal threshold announces the reward.
/// `EndGameRewardsScreenAnimation` plays the steps in order.
class EndGameRewardsScreen : public Screen<EndGameRewardsScreen> {
public:
    engine::Handle<engine::Object> confetti;
    engine::Handle<ProgressBonusBar> xpBar;
    engine::Handle<ProgressBonusBar> medalsBar;
    engine::Handle<engine::Slider> baseXpSlider;
    engine::Handle<engine::Slider> gainedXpSlider;
    engine::Handle<engine::Slider> partyXpSlider;
    engine::Handle<engine::Slider> happyHourXpSlider;
    engine::Handle<engine::Slider> baseMedalsSlider;
    engine::Handle<engine::Slider> gainedMedalsSlider;
    engine::Handle<engine::Slider> onboardMedalsSlider;
    engine::Handle<engine::Slider> partyMedalsSlider;
    engine::Handle<engine::Slider> happyHourMedalsSlider;
    std::vector<engine::Handle<engine::Object>> nextRewardObjects;
    std::vector<engine::Handle<engine::ImageView>> nextRewardImages;
    engine::Handle<engine::Text> nextRewardLabel;
    std::string rewardUnlockedText = "Reward ready!";
    std::vector<engine::Handle<engine::Object>> nextRewardUnlockedObjects;
    std::vector<engine::Handle<engine::Animator>> nextRewardUnlockedAnimators;
    engine::Handle<engine::Text> headerText;
    std::vector<engine::Handle<engine::Object>> levelUpObjects;
    std::vector<engine::Handle<engine::Animator>> levelupAnimators;
    engine::Handle<engine::SoundSource> levelUpAudio;
    engine::Handle<MenuHeroManager> heroManager; ///< The screen's own stage: the selected hero, jumping on a victory.
    engine::Handle<engine::Text> happyHourHeaderText;
    engine::Handle<engine::Text> onboardBonusHeaderText;
    engine::Handle<engine::Text> partyBonusHeaderText;
    engine::Handle<engine::Text> baseExperienceText;
    engine::Handle<engine::Text> gainedExperienceText;
    engine::Handle<engine::Text> happyHourExperienceText;
    engine::Handle<engine::Text> partyBonusExperienceText;
    engine::Handle<engine::Text> baseMedalsText;
    engine::Handle<engine::Text> gainedMedalsText;
    engine::Handle<engine::Text> happyHourMedalsText;
    engine::Handle<engine::Text> onboardBonusMedalsText;
    engine::Handle<engine::Text> partyBonusMedalsText;
    /// What the match brought in all, base and every bonus together, so that the rows add up on screen.
    engine::Handle<engine::Text> totalExperienceText;
    engine::Handle<engine::Text> totalMedalsText;
    /// The road whose thresholds segment the medal bar; the run's own road when nothing else was set by the
    /// time of a refresh.
    RewardsList victoryRoadRewards;
    BOOST_DESCRIBE_CLASS(EndGameRewardsScreen, (Screen<EndGameRewardsScreen>),
                         (confetti, xpBar, medalsBar, baseXpSlider, gainedXpSlider, partyXpSlider, happyHourXpSlider,
                          baseMedalsSlider, gainedMedalsSlider, onboardMedalsSlider, partyMedalsSlider,
                          happyHourMedalsSlider, nextRewardObjects, nextRewardImages, nextRewardLabel,
                          rewardUnlockedText, nextRewardUnlockedObjects, nextRewardUnlockedAnimators, headerText,
                          levelUpObjects, levelupAnimators, levelUpAudio, heroManager, happyHourHeaderText,
                          onboardBonusHeaderText, partyBonusHeaderText, baseExperienceText, gainedExperienceText,
                          happyHourExperienceText, partyBonusExperienceText, baseMedalsText, gainedMedalsText,
                          happyHourMedalsText, onboardBonusMedalsText, partyBonusMedalsText, totalExperienceText,
                          totalMedalsText, DonePressed, PlayAgain, NextSliderState),
                         (), ())

    void Refresh(const EndGameRewardsScreenInitInfo& record);
    const std::optional<EndGameRewardsScreenInitInfo>& InitInfo() const { return initInfo_; }

    void AnimateBase(std::function<void()> finished);
    void AnimateGained(std::function<void()> finished);
    void AnimateOnboarding(std::function<void()> finished);
    void AnimatePartyBonusGained(std::function<void()> finished);
    void AnimateHappyHourGained(std::function<void()> finished);
    /// Runs one slider of each bar at once; `finished` once the second is done. A bar or slider that is not
    /// there counts as done.
    void AnimateBoth(const engine::Handle<engine::Slider>& xpSlider, const engine::Handle<engine::Slider>& medalSlider,
                     std::function<void()> finished);
    /// A tap: both bars skip ahead.
    void NextSliderState();
    void PlayLevelUpPop();
    /// Back to the lobby.
    void DonePressed();
    /// Back to the lobby, which searches for the next match at once.
    void PlayAgain();

    /// The level curve: the experience at which `level` starts, and the level that `experience` reaches.
    static std::int32_t LevelToXP(std::int32_t level) { return LevelCurve::LevelToExperience(level); }
    static std::int32_t XPToLevel(std::int32_t experience) { return LevelCurve::ExperienceToLevel(experience); }
    /// The party's share of the base gain, as a fraction of it: per member times the other members; 0 alone.
    float TotalPartyXPBonus() const { return totalPartyXPBonus_; }
    float TotalPartyMedalBonus() const { return totalPartyMedalBonus_; }

    /// The medal boundaries: 0, every threshold of the road, then steps of 50 past the last one that reach
    /// the final medals.
    static std::vector<float> MedalBoundaries(const std::vector<std::int32_t>& thresholds, std::int32_t finalMedals);

protected:
    /// The victory jump waits for the hero's rig: a model built in the same frame has no controller yet.
    void Update() override;

private:
    void SetUpExperienceBar(const DetailedRewards& rewards, std::int32_t before);
    void SetUpMedalBar(const DetailedRewards& rewards, std::int32_t before);
    std::optional<EndGameRewardsScreenInitInfo> initInfo_;
    float totalPartyXPBonus_ = 0;
    float totalPartyMedalBonus_ = 0;
    bool nextRewardUnlocked_ = false;
    bool jumpPending_ = false;
};

/// A part of the rewards screen that may stand only after online matches (another online match offered
/// after a practice match would skip what the practice leads to). The screen sets it on every refresh.
class EndGameRewardsScreenElement : public engine::Component {
public:
    bool showInOfflineGames = true;
    BOOST_DESCRIBE_CLASS(EndGameRewardsScreenElement, (), (showInOfflineGames), (), ())

    /// Active unless it hides after offline matches and the record is of one.
    void Apply(bool onlineGame);
};

/// Fills the rewards screen from the end-of-match record (which it empties) when its menu state is entered.
class EndGameRewardsBehavior : public OnDemandScreenBehavior<EndGameRewardsScreen> {
public:
    EndGameRewardsBehavior() : OnDemandScreenBehavior("meta/screens/rewards_screen_end.json") {}

protected:
    void ShowScreen() override;
};

} // namespace client::UI
