#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/foundation/cached_string.h"
#include "client/meta/progression/reward_milestone.h"
#include "client/meta/progression/rewards_list.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace client::UI {

/// The victory road: a scrolling row of reward cards over a bar that fills from the previous reward to the
/// next, centred on the current reward when it opens. Unlocked rewards are collected one at a time. It keeps
/// the analytics session "victory_road" open while it or one of its reveal screens is visible.
class VictoryRoad : public Screen<VictoryRoad> {
public:
    /// Default card template (inactive), with an `ItemRewardMilestone`; a reward with a card template of its own
    /// (the catalogue's custom view) is shown on that one instead.
    engine::Handle<engine::Object> view;
    engine::Handle<engine::Object> rootTransform; ///< Parent of the cards; a row layout places them.
    engine::Handle<engine::Slider> expSlider;     ///< Spans the row; measured in row units.
    engine::Handle<engine::Text> currentMedals;
    engine::Handle<engine::ScrollView> scrollRect;
    BOOST_DESCRIBE_CLASS(VictoryRoad, (Screen<VictoryRoad>),
                         (view, rootTransform, expSlider, currentMedals, scrollRect, ClosePressed), (), ())

    /// The road of the run's catalogue (empty without one).
    static const RewardsList& Rewards();
    static RewardsList::Neighbours GetPreviousAndNextRewards(std::int32_t medals);
    static float GetProgressToNextReward(std::int32_t medals);

    /// The previous reward for the player's medals.
    std::shared_ptr<Reward> GetCurrentReward() const;
    std::optional<std::int32_t> GetMedalsForNextReward() const;
    std::optional<std::int32_t> GetMedalsForPreviousReward() const;
    bool HasUnlockedButUncollectedReward() const { return Rewards().HasUnlockedButUncollectedReward(); }
    RewardMilestone* GetMilestoneForReward(const Reward* reward) const;
    const std::vector<engine::Handle<RewardMilestone>>& Milestones() const { return milestones_; }

    /// A card was tapped: collects its reward unless a collect is running.
    void CollectReward(RewardMilestone& milestone);
    bool IsCollecting() const { return collecting_; }
    /// A card revealed its reward: the next show keeps the scroll position.
    void ShowingReward() { showingReward_ = true; }
    void ClosePressed();
    /// Centres the row on the current reward's card.
    void CenterOnCurrentReward();

    void OnShowScreen(bool first) override;

protected:
    void Update() override;

private:
    void UpdateLayout();
    void UpdateScreen();
    /// Logs one warning naming every reward of the road whose guid another reward shares.
    void WarnAboutAnyGuidCollisions() const;
    void DisplayProgress();
    /// The card's centre along the row, in row units.
    std::optional<float> VisualCenter(const Reward* reward) const;
    float RowLength() const;
    /// The `rewardMarginUnits` of the card template of `reward` when it has one of its own, else 0.
    float MarginOf(const Reward* reward) const;
    engine::Task<> Collect(RewardMilestone& milestone);

    std::vector<engine::Handle<RewardMilestone>> milestones_;
    bool showingReward_ = false;
    bool sessionStarted_ = false;
    bool collecting_ = false;
    bool centrePending_ = false;
    CachedString<std::int32_t> medalsCount_;
};

class VictoryRoadBehavior : public MenuScreenBehavior<VictoryRoad> {};

} // namespace client::UI
