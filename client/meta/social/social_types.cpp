/*
 * Enters the social components in the engine's component table and one menu behaviour in the table
 * for state behaviours. The type is passed as the template argument, so the headers that define
 * the classes are included here.
 */
#include "client/flow/lobby/user_names.h"
#include "client/meta/meta_types.h"
#include "client/meta/social/add_friend_overlays.h"
#include "client/meta/social/chat_bubble.h"
#include "client/meta/social/deep_link_singleton.h"
#include "client/meta/social/friends_list.h"
#include "client/meta/social/lobby_chat.h"
#include "client/meta/social/party_invite_overlay.h"
#include "client/meta/social/party_panel.h"
#include "client/meta/social/referral_screens.h"
#include "client/meta/social/share_sheet_screen.h"
#include "platform/engine/data/component_type.h"

namespace client {

// Lists concrete classes only: a base such as `Screen<AddReferrerOverlay>` has no entry of its
// own. Nor has `PartyMemberEntry::StatusTexts`, which is a plain struct held as a field of its
// component. The calls take no arguments and use no result of one another. A new social component
// needs its own line here to be registered with the others.
void RegisterSocialTypes() {
    using engine::ComponentTypes;
    ComponentTypes::Register<DeepLinkSingleton>();
    ComponentTypes::Register<UI::AddReferrerOverlay>();
    ComponentTypes::Register<UI::AddFriendScreen>();
    ComponentTypes::Register<UI::UsernameOverlay>();
    ComponentTypes::Register<UI::CustomUsernameOverlay>();
    ComponentTypes::Register<UI::PartyInviteOverlay>();
    ComponentTypes::Register<UI::JoinPartyFailedOverlay>();
    ComponentTypes::Register<UI::LobbyChatUI>();
    ComponentTypes::Register<UI::Chat::ChatLog>();
    ComponentTypes::Register<UI::Chat::ChatLogEntry>();
    ComponentTypes::Register<UI::Chat::ChatBubble>();
    ComponentTypes::Register<UI::Chat::ChatButton>();
    ComponentTypes::Register<UI::Chat::ChatOptions>();
    ComponentTypes::Register<UI::UIInviteButton>();
    ComponentTypes::Register<UI::FriendEntry>();
    ComponentTypes::Register<UI::FriendRequestEntry>();
    ComponentTypes::Register<UI::FriendScrollView>();
    ComponentTypes::Register<UI::FriendRequestBadge>();
    ComponentTypes::Register<UI::FriendInfoOverlay>();
    ComponentTypes::Register<UI::RemoveFriendOverlay>();
    ComponentTypes::Register<UI::AddFriendOverlay>();
    ComponentTypes::Register<UI::AddFriendConfirmationOverlay>();
    ComponentTypes::Register<UI::PartyUI>();
    ComponentTypes::Register<UI::PartyMemberEntry>();
    ComponentTypes::Register<UI::KickUI>();
    ComponentTypes::Register<UI::LeavePartyButton>();
    ComponentTypes::Register<UI::ShareSheetScreen>();
    ComponentTypes::Register<UI::UsernameDisplay>();
    ComponentTypes::Register<UI::InitializeWithDisplayName>();
    ComponentTypes::Register<UI::InitializeWithUsername>();
    using engine::StateBehaviourTypes;
    // `AddFriendBehavior` derives from `MenuScreenBehavior` and is registered as a state
    // behaviour, so it goes into this table and not the one above.
    StateBehaviourTypes::Register<UI::AddFriendBehavior>();
}

} // namespace client
