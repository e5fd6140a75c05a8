#pragma once

#include "client/backend/inventory.h"
#include "client/foundation/cached_string.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace client::UI {

/// The lobby's lootbox button: how many boxes of one kind the player holds, and the opening show when
/// pressed: the box on the rewards screen, then each item with its hero bar, a hero screen per hero it
/// unlocked, and a summary of everything.
class LootboxButton : public engine::Component {
public:
    engine::Handle<engine::Button> button;
    std::string lootboxItem; ///< The box's item guid.
    std::vector<engine::Handle<engine::Object>> whenNoLootboxes;
    std::vector<engine::Handle<engine::Object>> whenHaveLootboxes;
    engine::Handle<engine::Text> countText;
    BOOST_DESCRIBE_CLASS(LootboxButton, (),
                         (button, lootboxItem, whenNoLootboxes, whenHaveLootboxes, countText, Pressed, InfoPressed), (),
                         ())

    void Pressed();
    void InfoPressed();
    /// Freezes the count while `action`'s task runs.
    engine::Task<> PauseUIWhile(std::function<engine::Task<>()> action);
    bool IsBeingCollected() const { return isBeingCollected_; }
    engine::Task<> Open();

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    Item BoxItem() const;
    bool isBeingCollected_ = false;
};

/// Counts down to the backend's next free box, turns into a collect button when it is due, and plays the
/// collect animation while the player data reloads; the lootbox button's count changes only afterwards.
class LootboxCountdownButton : public engine::Component {
public:
    std::string lootboxItem;
    engine::Handle<engine::Text> countdownText;
    engine::Handle<LootboxButton> lootboxButton;
    std::string collectText = "Collect!";
    /// The time left as argument 0, in chrono notation ("{0:%H}:{0:%M}"); its hours within a day and its minutes
    /// are also given as the numbers 1 and 2.
    std::string countdownFormat = "{1}h {2:02}m";
    engine::Handle<engine::Animator> animator;
    std::string transitionWhenCollected = "Collect";
    std::string rewardAvailableParameter = "Reward available";
    std::string transitionOnError = "Error";
    std::string collectingStateName = "Collecting";
    std::string collectedStateName = "Collected";
    BOOST_DESCRIBE_CLASS(LootboxCountdownButton, (),
                         (lootboxItem, countdownText, lootboxButton, collectText, countdownFormat, animator,
                          transitionWhenCollected, rewardAvailableParameter, transitionOnError, collectingStateName,
                          collectedStateName, Pressed),
                         (), ())

    void Pressed();
    bool IsBeingCollected() const { return isBeingCollected_; }
    /// `countdownFormat` of the time left; the same text for every span of the same hours and minutes. A format
    /// that cannot be applied is reported once and replaced by the default.
    const std::string& CountdownText(std::chrono::seconds left);

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    engine::Task<> Collect();
    engine::Task<> CollectAnimation();
    bool InState(const std::string& name) const;
    bool isBeingCollected_ = false;
    std::string FormatCountdown(std::int64_t left);
    /// Keyed by whole seconds left; spans of equal hours and minutes share one text (days are not compared).
    CachedString<std::int64_t> countdownStrings_{[](const std::int64_t& a, const std::int64_t& b) {
                                                     const auto hours = [](std::int64_t s) { return (s / 3600) % 24; };
                                                     const auto minutes = [](std::int64_t s) { return (s / 60) % 60; };
                                                     return hours(a) == hours(b) && minutes(a) == minutes(b);
                                                 },
                                                 [this](const std::int64_t& left) { return FormatCountdown(left); }};
};

} // namespace client::UI
