#pragma once

#include "client/backend/reward.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/meta/social/add_friend_overlays.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"
#include "platform/sdk/share_sheet.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace client::UI {

/// Offers to befriend the player whose referral link opened the game. The first offer that ends records on
/// the backend that the player considered it and reports the referral. A referrer the backend does not know
/// is dropped; a look-up that gets no answer is asked again, ever more rarely, until one comes, and the
/// onboarding's other prompts do not wait for it meanwhile.
class AddReferrerOverlay : public Screen<AddReferrerOverlay> {
public:
    engine::Handle<AddFriendConfirmationOverlay> confirmOverlay; ///< Names the referrer once the request went.
    engine::Handle<engine::Text> requestField;
    engine::Handle<engine::Button> addButton;     ///< Off while the friend request is out.
    engine::Handle<engine::Button> dismissButton; ///< Off while the friend request is out.
    BOOST_DESCRIBE_CLASS(AddReferrerOverlay, (Screen<AddReferrerOverlay>),
                         (confirmOverlay, requestField, addButton, dismissButton, AddReferrerPressed, Close), (), ())

    /// The wait after the first unanswered look-up, in seconds; each further one doubles it up to the longest.
    static constexpr float FirstRetrySeconds = 2;
    static constexpr float LongestRetrySeconds = 60;
    /// The wait in seconds before asking again after `failures` unanswered look-ups in a row (1 or more).
    static float RetryDelay(int failures);

    void DisplayReferrer(const std::string& id);
    /// From `DisplayReferrer` until the offer ends or the referrer is dropped, including every look-up.
    bool IsShowingReferrer() const { return referrerId_.has_value(); }
    /// The offer is on screen or its first look-up is out: the onboarding's other prompts wait for it then,
    /// but not while unanswered look-ups are being asked again.
    bool HoldsPrompts() const { return referrerId_.has_value() && !retrying_; }
    void AddReferrerPressed();
    /// Ends the offer; ignored while the friend request is out, which ends it itself once answered.
    void Close();
    const std::optional<std::string>& ReferrerId() const { return referrerId_; }

private:
    engine::Task<> DisplayReferrerAsync();
    engine::Task<> AddReferrerAsync(std::string id);
    bool IsReferrer() const;
    void SetButtonsInteractable(bool interactable);
    void EndOffer();
    std::optional<std::string> referrerId_;
    std::optional<std::string> referrerDisplayName_;
    bool addedReferrerAsFriend_ = false;
    bool adding_ = false;
    bool retrying_ = false;
    int lookup_ = 0;
};

/// The refer-a-friend screen: the referral reward's hero, turning in the menu's showcase, and an offer naming
/// it; either share button asks for the player's referral link and offers it in the share sheet.
class AddFriendScreen : public Screen<AddFriendScreen> {
public:
    engine::Handle<engine::Object> heroMenuSpotlight;
    engine::Handle<MenuHeroManager> heroManager; ///< Shows the reward's hero as a model.
    engine::Handle<engine::ImageView> heroImage; ///< The hero's portrait, shown where no model can be.
    engine::Handle<engine::Text> dialogueText;
    BOOST_DESCRIBE_CLASS(AddFriendScreen, (Screen<AddFriendScreen>),
                         (heroMenuSpotlight, heroManager, heroImage, dialogueText, Close, FriendLinkPressed,
                          ReferralLinkPressed),
                         (), ())

    /// The share sheet, set by the program.
    static void SetShareSheet(sdk::ShareSheet* sheet);
    /// The reward this screen offers (the run's referral reward).
    static const ReferralReward* Reward();

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;
    void Close();
    void FriendLinkPressed() { InvitePressed("AddFriend"); }
    void ReferralLinkPressed() { InvitePressed("ReferFriend"); }
    void InvitePressed(const std::string& source);
    void ReferralLinkResponse(const std::string& url);
    bool IsProcessing() const { return processing_; }

private:
    bool processing_ = false;
};

class AddFriendBehavior : public MenuScreenBehavior<AddFriendScreen> {};

} // namespace client::UI
