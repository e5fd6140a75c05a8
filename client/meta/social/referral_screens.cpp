/*
 * Runs the two sides of a referral: the offer to befriend the player whose link was opened, and
 * the sharing of the player's own link. An offer starts in `DisplayReferrer`, whose coroutine asks
 * for the name until it gets one, is refused or is outdated. A press then goes through
 * `AddReferrerAsync` or `Close`, and both finish in `EndOffer`. A set `referrerId_` marks the
 * offer as open all that time, and `adding_` keeps `Close` out while a request is under way. On
 * the sharing side, `InvitePressed` asks for a link and `ReferralLinkResponse` hands it to the
 * share sheet.
 */
#include "client/meta/social/referral_screens.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/social/deep_link_singleton.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/tasks/task_owner.h"

#include <algorithm>

namespace client::UI {

namespace {

// Borrowed, not owned. While it is null, a link that arrives is dropped without a message.
sdk::ShareSheet* shareSheet = nullptr;

// The lambda takes an unsigned char because `std::tolower` is undefined for negative values, which
// a plain char outside ASCII can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void Track(const std::string& name, const PlayerEventProperties& properties = {}) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

/// The roster's hero that a reward shows; none when unknown.
std::optional<RoomCatalogue::Hero> RewardHero(const std::string& visuals) {
    // The hero is copied out, so the result does not depend on how long the catalogue keeps its
    // entry.
    const RoomCatalogue::Hero* hero = RoomCatalogue::Current().HeroByName(visuals);
    return hero ? std::optional(*hero) : std::nullopt;
}

} // namespace

// Compares the open offer's id with the referrer in the player's data. It turns false as soon as
// `referrerId_` is reset, so events that report it have to be built before that.
bool AddReferrerOverlay::IsReferrer() const {
    return referrerId_ && BackendSingleton::InstanceInitialized() &&
           BackendSingleton::Instance()->GetPlayerData().referrerId == *referrerId_;
}

void AddReferrerOverlay::DisplayReferrer(const std::string& id) {
    if (referrerId_) return; // One offer at a time.
    referrerId_ = id;
    retrying_ = false;
    // A look-up from an earlier, closed offer may still be asleep between two tries. The new
    // number tells it that it is outdated, even if the new offer carries the same id.
    ++lookup_;
    // The look-up and its waits belong to this overlay, whoever asked for the offer.
    engine::TaskOwnerScope scope(&Tasks());
    TaskExtensions::DontWaitForCompletion(DisplayReferrerAsync());
}

float AddReferrerOverlay::RetryDelay(int failures) {
    float delay = FirstRetrySeconds;
    // Counting from 1 leaves the first failure at the shortest wait: failures 1 to 5 give 2, 4, 8,
    // 16 and 32 seconds, and the sixth gives 64, cut to 60. The loop stops once the limit is
    // reached, so a large count costs nothing more.
    for (int i = 1; i < failures && delay < LongestRetrySeconds; ++i) delay *= 2;
    return std::min(delay, LongestRetrySeconds);
}

engine::Task<> AddReferrerOverlay::DisplayReferrerAsync() {
    if (!referrerId_) co_return;
    // Copied because `referrerId_` can be reset or replaced while this coroutine is suspended.
    const std::string id = *referrerId_;
    const int lookup = lookup_;
    // The offer this look-up is for is still the one wanted.
    const auto current = [this, lookup] { return lookup_ == lookup && referrerId_; };
    std::optional<std::string> name;
    // A pass without a name counts as a failure, whether the backend was not up yet or gave no
    // name. An exception, by contrast, is taken as a final answer and ends the loop.
    for (int failures = 0; !name; ++failures) {
        if (failures > 0) {
            // No answer yet: the onboarding's other prompts go on meanwhile, and the referrer stays stored.
            retrying_ = true;
            engine::Logger::Warn("AddReferrerOverlay: No answer for the referrer's name; asking again later");
            co_await engine::Delay(RetryDelay(failures));
            // The offer may have been closed during the wait, and a new one may even have begun.
            if (!current()) co_return;
        }
        // `continue` still runs `++failures`, so the next pass waits first instead of spinning.
        if (!BackendSingleton::InstanceInitialized()) continue;
        try {
            name = co_await BackendSingleton::Instance()->GetDisplayNameFromUID(id);
        } catch (const std::exception&) {
            // A late refusal for an outdated look-up must not drop the offer that has taken its
            // place.
            if (!current()) co_return;
            // The backend answered that it has no such player: the id leaves the set for good.
            engine::Logger::Warn("AddReferrerOverlay: Dropped a referrer the backend does not know");
            if (DeepLinkSingleton* links = DeepLinkSingleton::Instance()) links->RemoveReferrer(id);
            referrerId_.reset();
            retrying_ = false;
            co_return;
        }
        // Checked before any member is written, so an outdated answer cannot put the wrong name on
        // screen.
        if (!current()) co_return;
    }
    retrying_ = false;
    referrerDisplayName_ = name;
    if (engine::Text* text = requestField.Get()) {
        // The name was chosen by another player, so tags in it are drawn as plain characters.
        text->markup = false;
        text->text = *name + " invited you to play Skirlane.\n Add them as a friend so you can play together?";
    }
    ShowScreenInstance();
    PlayerEventProperties properties;
    properties.AddProperty("UISource", "AddFriendByLink");
    properties.AddProperty("IsReferrer", IsReferrer());
    Track("send_friend_request_considered", properties);
}

void AddReferrerOverlay::SetButtonsInteractable(bool interactable) {
    if (engine::Button* add = addButton.Get()) add->SetInteractable(interactable);
    if (engine::Button* dismiss = dismissButton.Get()) dismiss->SetInteractable(interactable);
}

void AddReferrerOverlay::AddReferrerPressed() {
    // `adding_` swallows further presses until the answer is in, so one offer sends one request at
    // a time.
    if (!referrerId_ || adding_) return;
    adding_ = true;
    SetButtonsInteractable(false);
    TaskExtensions::DontWaitForCompletion(AddReferrerAsync(*referrerId_));
}

// Takes the id by value: the coroutine's frame then holds its own copy across the suspension.
engine::Task<> AddReferrerOverlay::AddReferrerAsync(std::string id) {
    bool sent = false;
    try {
        // Without a backend `sent` stays false, and the player sees the same failure message as
        // after a refusal or an exception.
        if (BackendSingleton* backend = BackendSingleton::Instance()) sent = co_await backend->AddFriendById(id);
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("AddReferrerOverlay: The friend request did not reach the backend: ") +
                             error.what());
    }
    // `Close` was ignored up to here, so `referrerId_` still names the player the request was for,
    // and `IsReferrer` below judges the right one.
    adding_ = false;
    SetButtonsInteractable(true);
    if (sent) {
        PlayerEventProperties properties;
        properties.AddProperty("inputName", Lower(referrerDisplayName_.value_or("")));
        properties.AddProperty("UISource", "AddFromLink");
        properties.AddProperty("IsReferrer", IsReferrer());
        Track("friend_request_sent", properties);
        if (IsReferrer()) Track("friend_request_sent_to_referrer");
        if (AddFriendConfirmationOverlay* confirm = confirmOverlay.Get())
            confirm->Activate(referrerDisplayName_.value_or(""));
        // Set ahead of `EndOffer`, which reports it and would otherwise also track the request as
        // not sent.
        addedReferrerAsFriend_ = true;
    } else {
        engine::Logger::Warn("AddReferrerOverlay: The friend request was refused");
        if (AddFriendConfirmationOverlay* confirm = confirmOverlay.Get())
            confirm->ActivateFailed(referrerDisplayName_.value_or(""));
    }
    // Called directly rather than through `Close`. A refused request ends the offer too.
    EndOffer();
}

void AddReferrerOverlay::Close() {
    if (adding_) return;
    EndOffer();
}

void AddReferrerOverlay::EndOffer() {
    if (!referrerId_) return; // Already closed: a second press does nothing.
    // Copied first, as the id is still needed by the calls below and the member is reset at the
    // end.
    const std::string id = *referrerId_;
    if (BackendSingleton::InstanceInitialized()) {
        BackendSingleton& backend = *BackendSingleton::Instance();
        // This flag makes the report a one-time matter: later offers skip the whole block.
        if (!backend.GetOnboardingState().hasConsideredFriendingReferrer) {
            // A player without a recorded referrer reports no referral, yet the flag below is set
            // all the same.
            if (!backend.GetPlayerData().referrerId.empty()) {
                PlayerEventProperties properties;
                properties.AddProperty("referrer_name", referrerDisplayName_.value_or(""));
                properties.AddProperty("added_referrer_as_a_friend", addedReferrerAsFriend_);
                properties.AddProperty("reward_given",
                                       AddFriendScreen::Reward() ? AddFriendScreen::Reward()->GetRewardName() : "");
                Track("completed_considered_friending_referrer", properties);
                TaskExtensions::DontWaitForCompletion(backend.ReferralCompleted(id));
            }
            TaskExtensions::DontWaitForCompletion(backend.SetOnboardingState("hasConsideredFriendingReferrer", true));
        }
    }
    if (!addedReferrerAsFriend_) {
        PlayerEventProperties properties;
        properties.AddProperty("inputName", Lower(referrerDisplayName_.value_or("")));
        properties.AddProperty("UISource", "AddFromLink");
        properties.AddProperty("IsReferrer", IsReferrer());
        Track("friend_request_not_sent", properties);
    }
    if (DeepLinkSingleton* links = DeepLinkSingleton::Instance()) links->RemoveReferrer(id);
    // Comes after the tracking above, which reads the id through `IsReferrer`. From here on a new
    // offer is accepted, so the friend flag is cleared with it.
    referrerId_.reset();
    addedReferrerAsFriend_ = false;
    HideScreenInstance();
}

void AddFriendScreen::SetShareSheet(sdk::ShareSheet* sheet) {
    shareSheet = sheet;
}

// Null without a catalogue or without a referral reward. The reward belongs to the catalogue, so
// callers use the pointer at once and do not store it.
const ReferralReward* AddFriendScreen::Reward() {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return catalogue ? catalogue->referralReward.get() : nullptr;
}

void AddFriendScreen::OnShowScreen(bool first) {
    static_cast<void>(first);
    Track("add_friend_choice_open");
    const ReferralReward* reward = Reward();
    if (engine::Object* light = heroMenuSpotlight.Get()) light->SetActive(true);
    // Without a reward the spotlight is already on, while the hero, portrait and text stay as they
    // were.
    if (!reward) return;
    bool modelShown = false;
    const std::optional<RoomCatalogue::Hero> hero = RewardHero(reward->rewardVisuals);
    if (MenuHeroManager* heroes = heroManager.Get(); heroes && hero) {
        // A model that cannot be shown leaves the portrait in its place.
        try {
            heroes->ShowHero(hero, HeroMaterial::MenuDiffuse);
            // Reached only if `ShowHero` did not throw; a call that produced no instance also
            // falls back to the portrait.
            modelShown = heroes->HeroInstance() != nullptr;
        } catch (const std::exception& error) {
            engine::Logger::Warn(std::string("AddFriendScreen: The reward's hero cannot be shown: ") + error.what());
        }
    }
    if (engine::ImageView* image = heroImage.Get()) {
        image->source = IconSource("hero_" + Lower(reward->rewardVisuals));
        // The portrait is hidden through its alpha, so the widget stays active and the next
        // showing can bring it back.
        image->colour.w = modelShown ? 0.0f : 1.0f;
    }
    if (engine::Text* text = dialogueText.Get())
        text->text =
            "Refer a friend and receive " + reward->GetRewardName() + " for free after they finish the tutorial!";
}

void AddFriendScreen::OnHideScreen(bool first) {
    static_cast<void>(first);
    if (MenuHeroManager* heroes = heroManager.Get()) heroes->HideHero();
    if (engine::Object* light = heroMenuSpotlight.Get()) light->SetActive(false);
}

void AddFriendScreen::Close() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInAddFriendScreen(false);
}

// `processing_` stays true from an accepted request until its answer, and presses in between are
// ignored. Where no link can be requested it stays false and no event is tracked.
void AddFriendScreen::InvitePressed(const std::string& source) {
    if (processing_) return;
    processing_ = DeepLinkSingleton::RequestReferralLink([this](const std::string& url) { ReferralLinkResponse(url); });
    if (!processing_) {
        engine::Logger::Warn("Can't produce a referral link, we are probably on PC.");
        return;
    }
    PlayerEventProperties properties;
    properties.AddProperty("UISource", source);
    Track("opened_share_link", properties);
}

void AddFriendScreen::ReferralLinkResponse(const std::string& url) {
    // Cleared before the check for an empty link, so that a failed request does not leave the
    // share buttons dead.
    processing_ = false;
    if (url.empty()) {
        engine::Logger::Warn("AddFriendScreen: No referral link came back");
        return;
    }
    if (shareSheet) shareSheet->Share({"Skirlane", "Let's be friends on Skirlane! " + url});
}

} // namespace client::UI
