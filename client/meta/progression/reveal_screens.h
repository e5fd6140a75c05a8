#pragma once

#include "client/backend/inventory.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/meta/heroes/character_list.h"
#include "client/meta/progression/unlock_progress_bar.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// Reveals one item just received: its picture, name and count, and when the item counts toward a hero, a
/// bar that runs from what was held before to what is held now. `showing` lasts from a display call until
/// the player dismisses the screen; the reveal routines wait on it.
class RewardsScreen : public Screen<RewardsScreen> {
public:
    engine::Handle<engine::Animator> animator; ///< Triggers "Show" and "Hide".
    engine::Handle<engine::Text> title;
    engine::Handle<engine::ImageView> image;
    engine::Handle<engine::Text> count;
    engine::Handle<engine::Text> failureText; ///< Why nothing came, under the picture; empty on a reward.
    engine::Handle<AnimatedUnlockProgressBar> progressBar;
    engine::Handle<engine::Text> dismissLabel; ///< The button's label: the authored cheer, or "Close" on a failure.
    float animationTime = 1.2f;                ///< Seconds of the bar's run.
    std::string openLabel = "Open!";           ///< The button's label under a box that is still shut.
    BOOST_DESCRIBE_CLASS(RewardsScreen, (Screen<RewardsScreen>),
                         (animator, title, image, count, failureText, progressBar, dismissLabel, animationTime,
                          openLabel, Dismiss),
                         (), ())

    /// Shows `receivedCount` of `item`, with the hero bar from `beforeCount` held.
    void DisplayItemReward(const std::string& titleText, const std::string& imageSource, const Item& item,
                           std::int32_t beforeCount, std::int32_t receivedCount);
    /// The same without a before count: no hero bar.
    void DisplayItemRewardWithoutProgress(const std::string& titleText, const std::string& imageSource,
                                          const Item& item, std::int32_t receivedCount);
    /// Shows a box before it opens: its picture waits, wobbling now and then, with no count and `openLabel` on
    /// the button; the next display bursts open with what came out. The animator's bool "Unopened" tells
    /// the two apart.
    void DisplayUnopened(const std::string& titleText, const std::string& imageSource, const Item& item);
    /// Turns the reveal under way into a report that nothing came: `titleText` and `detail`, the picture faded,
    /// no bar, and a plain "Close" in place of the cheer. The player still dismisses it.
    void DisplayFailure(const std::string& titleText, const std::string& detail);
    bool IsShowing() const { return showing_; }
    /// The screen's button: ends the reveal of this item.
    void Dismiss();

    void OnShowScreen(bool first) override;
    /// Fire "Show" / "Hide" and take effect in this frame.
    void AnimateShow();
    void AnimateHide();

protected:
    void OnScreenCreate() override;

private:
    void DisplayItemRewardInternal(const std::string& titleText, const std::string& imageSource, const Item& item,
                                   std::optional<std::int32_t> beforeCount, std::int32_t receivedCount,
                                   bool unopened = false);
    /// The card's animator learns whether a shut box or what came out of one is shown.
    void SetUnopened();
    bool showing_ = false;
    bool unopened_ = false;         ///< A box that waits to be opened is shown.
    std::string cheer_;             ///< The button's authored label.
    glm::vec4 pictureColour_{1.0f}; ///< The picture's authored tint; a failure fades it.
};

/// Presents a hero that has just been unlocked, turning on its stage, with its texts and the collection totals.
class HeroRewardsScreen : public Screen<HeroRewardsScreen> {
public:
    CharacterList allHeroes;                       ///< The heroes the totals count.
    engine::Handle<engine::Animator> uiAnimator;   ///< Triggers "Start" and "Reset".
    engine::Handle<engine::Animator> heroAnimator; ///< Triggers "Start" and "Reset".
    engine::Handle<MenuHeroManager> heroManager;   ///< The stage the hero's model stands on.
    engine::Handle<CharacterSpin> spin;            ///< Lets the player turn the model.
    engine::Handle<engine::ImageView> heroImage;   ///< The hero's portrait, shown only where no model could be.
    engine::Handle<engine::Text> heroTotals;
    engine::Handle<engine::Text> classCounts;
    engine::Handle<engine::Text> heroName;
    engine::Handle<engine::Text> heroDescription;
    engine::Handle<engine::Text> heroElement;
    engine::Handle<engine::Text> heroClass;
    engine::Handle<engine::Text> heroDifficulty;
    BOOST_DESCRIBE_CLASS(HeroRewardsScreen, (Screen<HeroRewardsScreen>),
                         (allHeroes, uiAnimator, heroAnimator, heroManager, spin, heroImage, heroTotals, classCounts,
                          heroName, heroDescription, heroElement, heroClass, heroDifficulty, Dismiss),
                         (), ())

    /// Names the hero to present and asks the menus for the hero-unlock state.
    void Initialize(const HeroUnlock& hero);
    /// The screen's button: resets the hero's animation, leaves the hero-unlock state and takes the model away.
    void Dismiss();
    /// "<class> unlocked / total" for each class of the fixed class order that has heroes, one a line.
    static std::string ClassCounts(const std::vector<HeroInfo>& heroes);

    void OnShowScreen(bool first) override;
    /// Resets the interface's animation only; the menus hide the panel when they leave the hero-unlock state.
    void HideScreenInstance() override;
    /// The heroes of `allHeroes` that the account has unlocked; 0 before the backend is ready.
    std::int32_t GetTotalUnlocked() const;

protected:
    void Update() override;

private:
    void ShowTotals();
    /// Brings the held counts of `heroes_` up to the inventory's.
    void ReadHeldCounts();
    std::optional<HeroUnlock> hero_;
    std::vector<HeroInfo> heroes_; ///< `allHeroes` as the screen opened.
};

/// One row of the lootbox summary: the item's picture, how many came, and the hero bar when it counts toward
/// a hero.
class ItemWithCount : public engine::Component {
public:
    engine::Handle<engine::ImageView> image;
    engine::Handle<UnlockProgressBar> progressBar;
    engine::Handle<engine::Text> count;
    BOOST_DESCRIBE_CLASS(ItemWithCount, (), (image, progressBar, count), (), ())

    void Set(const std::string& itemGuid, std::int32_t itemCount, const std::string& visuals);
};

/// Lists everything a lootbox gave, one `ItemWithCount` row per grant.
class RewardsSummaryScreen : public Screen<RewardsSummaryScreen> {
public:
    struct RewardSummary {
        std::string itemGuid;
        std::int32_t itemCount = 0;
        std::string visuals;
    };
    engine::Handle<engine::Object> itemView; ///< The row template, kept inactive.
    engine::Handle<engine::Object> instantiateUnder;
    engine::Handle<engine::Object> whenEmpty; ///< Shown instead of rows when nothing came.
    BOOST_DESCRIBE_CLASS(RewardsSummaryScreen, (Screen<RewardsSummaryScreen>),
                         (itemView, instantiateUnder, whenEmpty, Dismiss), (), ())

    /// Replaces the rows by `entries` and asks the menus for the summary.
    void Display(const std::vector<RewardSummary>& entries);
    void Dismiss();
    bool IsShowing() const { return IsScreenInstanceVisible(); }
    std::size_t RowCount() const { return instantiated_.size(); }

private:
    std::vector<engine::Handle<engine::Object>> instantiated_;
};

class VictoryRoadRewardBehavior : public MenuScreenBehavior<RewardsScreen> {};
class VictoryRoadHeroUnlockBehavior : public MenuScreenBehavior<HeroRewardsScreen> {};
class RewardSummaryBehavior : public MenuScreenBehavior<RewardsSummaryScreen> {};

/// Waits until the rewards screen has been dismissed after a display call, or is gone (a match started).
engine::Task<> UntilRewardsScreenDismissed();
/// Presents each hero on the hero screen in turn, each until the player dismisses it, and calls `presented`
/// after each. Answers false when the screens went away meanwhile (a match started): nothing more is shown.
engine::Task<bool> PresentUnlockedHeroes(std::vector<HeroUnlock> heroes,
                                         std::function<void(const HeroUnlock&)> presented = nullptr);

/// Every hero that `itemGuid` counts toward, in hero-list order.
std::vector<HeroUnlock> HeroesUnlockedBy(const std::vector<HeroUnlock>& heroes, const std::string& itemGuid);
/// The first of them; none when no hero needs the item.
std::optional<HeroUnlock> HeroUnlockedBy(const std::vector<HeroUnlock>& heroes, const std::string& itemGuid);
/// The image resource of an icon: a bare name ("hero_yssolin") is a picture of the icons folder, a path is kept.
std::string IconSource(const std::string& iconName);

} // namespace client::UI
