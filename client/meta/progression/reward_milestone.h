#pragma once

#include "client/backend/inventory.h"
#include "client/backend/reward.h"
#include "client/flow/menu/scroll_view_button.h"
#include "client/meta/heroes/character_list.h"
#include "client/meta/progression/unlock_progress_bar.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// One card of the victory road: the reward's picture and threshold, whether it is locked, ready or
/// collected, and the button through which it is collected. The road bakes it once and refreshes it every
/// frame while the road is visible.
class RewardMilestone : public engine::Component {
public:
    CharacterList allHeroes; ///< The hero list that holds every hero.
    engine::Handle<engine::ImageView> cardImage;
    engine::Handle<engine::ImageView> buttonImage; ///< The card's hit area: it takes touches only while collectable.
    engine::Handle<ScrollViewButton> button;
    engine::Handle<engine::Text> medalsText;
    engine::Handle<engine::Object> nextGoalText; ///< Shown on the card of the next reward only.
    engine::Handle<engine::Object> checkmarkObj;
    engine::Handle<engine::Object> lockedRound;
    engine::Handle<engine::Object> unlockedRound;
    std::vector<engine::Handle<engine::Object>> enableWhenCollectable;
    engine::Handle<engine::Animator> bobbingAnimator; ///< Bool "unlockedNotCollected".
    float rewardMarginUnits = 0; ///< Kept clear of the road's bar on each side of a card of this template.
    engine::Handle<engine::Text> rewardName;
    BOOST_DESCRIBE_CLASS(RewardMilestone, (),
                         (allHeroes, cardImage, buttonImage, button, medalsText, nextGoalText, checkmarkObj,
                          lockedRound, unlockedRound, enableWhenCollectable, bobbingAnimator, rewardMarginUnits,
                          rewardName),
                         (), ())

    /// Binds the card to `shown` for good.
    void BakeReward(std::shared_ptr<Reward> shown);
    /// Refreshes the card from the backend's medals and collected rewards; `next` is the road's next reward.
    void DisplayReward(const Reward* next);
    bool IsDisplaying(const Reward* shown) const { return reward_.get() == shown; }
    const std::shared_ptr<Reward>& GetReward() const { return reward_; }

    /// Collects the card's reward and walks through its reveal; the base does nothing.
    virtual engine::Task<> RewardPressed();

protected:
    virtual void DisplayRewardCustom() {}
    virtual void BakeRewardCustom() {}
    std::shared_ptr<Reward> reward_;
};

/// The card of an item reward: adds the count, and a loading look while a collect runs.
class ItemRewardMilestone : public RewardMilestone, public ScrollViewButtonListener {
public:
    engine::Handle<engine::Text> cardCount;
    std::vector<engine::Handle<engine::Object>> enableWhileLoading;
    BOOST_DESCRIBE_CLASS(ItemRewardMilestone, (RewardMilestone), (cardCount, enableWhileLoading), (), ())

    engine::Task<> RewardPressed() override;
    /// A tap on the card asks the road to collect it.
    void ScrollViewButtonClicked(ScrollViewButton& clicked) override;

    /// The reveal: collects `displayingReward` on the backend, then shows the rewards screen and one hero
    /// screen per hero the grant unlocked, each until the player dismisses it. It ends early, never hanging,
    /// when the backend refuses or the screens are gone (a match started).
    static engine::Task<> ShowRewards(std::shared_ptr<Reward> displayingReward);

protected:
    void BakeRewardCustom() override;
};

/// The card of an item that counts toward a hero: adds how far the player is toward unlocking that hero.
class HeroCardRewardMilestone : public ItemRewardMilestone {
public:
    engine::Handle<UnlockProgressBar> unlockProgress;
    BOOST_DESCRIBE_CLASS(HeroCardRewardMilestone, (ItemRewardMilestone), (unlockProgress), (), ())

    /// The hero the card's item unlocks, once baked; none when the item unlocks no hero.
    const std::optional<HeroUnlock>& Hero() const { return hero_; }

protected:
    void BakeRewardCustom() override;
    void DisplayRewardCustom() override;

private:
    std::optional<HeroUnlock> hero_;
};

/// The card of a class reward: the class's name and icon.
class ClassRewardMilestone : public ItemRewardMilestone {
public:
    engine::Handle<engine::ImageView> classIconImage;
    engine::Handle<engine::Text> classNameText;
    BOOST_DESCRIBE_CLASS(ClassRewardMilestone, (ItemRewardMilestone), (classIconImage, classNameText), (), ())

protected:
    void BakeRewardCustom() override;
};

} // namespace client::UI
