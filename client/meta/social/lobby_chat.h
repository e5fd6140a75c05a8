#pragma once

#include "client/backend/chat.h"
#include "client/foundation/cached_string.h"
#include "client/foundation/singleton.h"
#include "client/meta/social/chat_bubble.h"
#include "client/meta/social/party_panel.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/field_table.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/delayed_call.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace client::UI::Chat {

using TimePoint = std::chrono::system_clock::time_point;

/// One line of the chat log; names and phrases are shown as written, never as markup.
class ChatLogEntry : public engine::Component {
public:
    struct Data {
        std::optional<std::string> username; ///< None for the log's own lines.
        std::string message;
        TimePoint timestamp;
    };
    engine::Handle<engine::Text> text;
    BOOST_DESCRIBE_CLASS(ChatLogEntry, (), (text), (), ())

    void Initialize(const Data& data);
    /// "name: message", or the message alone without a name.
    static std::string LineText(const Data& data);
};

/// The party's recent lines, oldest first, sorted by time; lines of the same time keep their arrival order.
class ChatLog : public engine::Component {
public:
    std::int32_t maxLinesRetained = 20;
    engine::Handle<engine::Object> entryView; ///< Line template (inactive), with a `ChatLogEntry`.
    engine::Handle<engine::Object> spawnUnder;
    BOOST_DESCRIBE_CLASS(ChatLog, (), (maxLinesRetained, entryView, spawnUnder), (), ())

    void Clear();
    void Add(ChatLogEntry::Data data);
    /// The kept lines in order.
    std::vector<ChatLogEntry::Data> Lines() const;

protected:
    void OnEnable() override { Clear(); }

private:
    struct Key {
        TimePoint timestamp;
        std::int64_t counter = 0;
        auto operator<=>(const Key&) const = default;
    };
    void TruncateHistory();
    void RenderHistory();
    std::int64_t counter_ = 0;
    std::map<Key, ChatLogEntry::Data> entries_;
};

/// One phrase button; a press sends the phrase's index to the party's room.
class ChatButton : public engine::Component {
public:
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> text;
    std::int32_t messageIdx = 0;
    BOOST_DESCRIBE_CLASS(ChatButton, (), (button, text, messageIdx, SendChatMessage), (), ())

    void Initialize(const client::Chat::MessageDictionary& dictionary, std::int32_t index);
    void SendChatMessage();
    /// Sends the phrase's index to the party's room. A press made while that room is still being joined waits until
    /// the room handle has joined it (it retries until the backend agrees), unless the party changes first. False
    /// when nothing was sent.
    engine::Task<bool> SendChatMessageAsync();
};

/// The panel of phrase buttons, split over its rows in order as evenly as whole rows allow.
class ChatOptions : public engine::Component {
public:
    engine::Handle<engine::Object> optionView; ///< Button template (inactive), with a `ChatButton`.
    std::vector<engine::Handle<engine::Object>> rows;
    std::vector<engine::Action> addToAllButtons; ///< Run after any phrase press (to close the panel).
    engine::Handle<engine::Animator> animator;
    bool dynamicLayout = true;
    BOOST_DESCRIBE_CLASS(ChatOptions, (), (optionView, rows, addToAllButtons, animator, dynamicLayout), (), ())

    /// The phrases offered; the run's catalogue when not set.
    std::optional<client::Chat::MessageDictionary> options;
    void Rebuild();
    /// Whether the buttons are built from the phrases (else the authored ones under the rows are used).
    bool DynamicLayout() const { return dynamicLayout; }
    /// The first phrase of row `row` of `rowCount` rows for `phraseCount` phrases.
    static std::int32_t RowStart(std::int32_t row, std::int32_t phraseCount, std::int32_t rowCount);

protected:
    void OnEnable() override;
    void Start() override;
};

} // namespace client::UI::Chat

namespace client::UI {

using Chat::TimePoint;

/// The lobby's chat: keeps the player in the party's room ("party." + id), writes phrases, joins and
/// departures into the log, shows each phrase over its sender, and shows its party-only objects while the
/// player has party members. A message that is not one of the phrases is dropped.
class LobbyChatUI : public Singleton<LobbyChatUI> {
public:
    engine::Handle<Chat::ChatBubble> myChatBubble;
    engine::Handle<Chat::ChatLog> chatLog;
    engine::Handle<PartyUI> party; ///< The slots searched for a sender's bubble; the lobby's own when not set.
    engine::Handle<client::Chat::RoomHandleSingleton> roomHandle;
    std::vector<engine::Handle<engine::Object>> enableInParty;
    /// Closed (a dialog through its `Modal`) as soon as the player has no party members: the phrase panel.
    std::vector<engine::Handle<engine::Object>> closeOutOfParty;
    BOOST_DESCRIBE_CLASS(LobbyChatUI, (), (myChatBubble, chatLog, party, roomHandle, enableInParty, closeOutOfParty),
                         (), ())

    /// The phrases; the run's catalogue when not set.
    std::optional<client::Chat::MessageDictionary> dictionary;
    void Clear();
    void YouChangedParties(const std::optional<std::string>& oldPartyId, const std::optional<std::string>& newPartyId);
    void PartyMemberJoined(const std::string& memberId);
    void PartyMemberLeft(const std::string& memberId);
    void MessageReceived(const std::string& senderId, const std::string& content, TimePoint timestamp);
    /// The player's own bubble for the player's id, else the bubble of the first slot showing that member;
    /// null when no slot does.
    Chat::ChatBubble* ChatBubbleFor(const std::string& userId) const;
    /// Phrase `index` of the dictionary, or none for an index outside it.
    std::optional<std::string> Phrase(std::int32_t index) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Task<> AnnounceMember(std::string memberId, std::string suffix);
    engine::Task<> ShowMessage(std::string senderId, std::string content, TimePoint timestamp);
    void SetChannel(const std::string& partyId);
    TimePoint Now() const;
    CachedString<std::string> roomNameCache_{nullptr, [](const std::string& id) { return "party." + id; }};
    std::vector<kit::Subscription> subscriptions_;
};

/// The run's quick-chat phrases (empty without a catalogue).
client::Chat::MessageDictionary CataloguePhrases();

} // namespace client::UI
