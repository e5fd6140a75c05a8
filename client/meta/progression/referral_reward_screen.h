#pragma once

#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

namespace client::UI {

/// Thanks the player once someone they referred has joined, and collects the referral reward through the
/// victory road's reveal. It opens by itself in the lobby while the reward is unlocked and not collected.
class ReferralRewardScreen : public Screen<ReferralRewardScreen> {
public:
    engine::Handle<engine::Text> cardCount;
    engine::Handle<engine::ImageView> cardImage;
    engine::Handle<MenuHeroManager> heroManager; ///< The stage the reward's hero stands on.
    engine::Handle<engine::Object> heroSpotlight;
    engine::Handle<engine::Animator> milestoneAnimator; ///< Bool "unlockedNotCollected".
    engine::Handle<engine::Text> thankYouText;
    engine::Handle<engine::ImageView> heroImage; ///< The hero's portrait, shown only where no model could be.
    BOOST_DESCRIBE_CLASS(ReferralRewardScreen, (Screen<ReferralRewardScreen>),
                         (cardCount, cardImage, heroManager, heroSpotlight, milestoneAnimator, thankYouText, heroImage,
                          RewardsButtonPressed),
                         (), ())

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;
    void RewardsButtonPressed();
    /// Whether the referral reward is earned and waits to be collected, so that the lobby will open this screen; not
    /// while a collection is under way or being read back.
    static bool Waiting();
    bool IsPressed() const { return pressed_; }

protected:
    void Update() override;

private:
    engine::Task<> ShowRewards();
    void SetBobbing(bool on);
    bool pressed_ = false;
    /// Set from a press until the collected rewards are read back, so that the lobby does not open this screen a
    /// second time on a list that still shows the reward as waiting.
    static inline bool collecting_ = false;
};

class ReferralRewardsBehavior : public MenuScreenBehavior<ReferralRewardScreen> {};

} // namespace client::UI
