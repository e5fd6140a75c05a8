/*
 * Runs the party chat, in which players send phrases by index instead of free text. A ChatButton
 * serializes its index and sends it once the party's room is joined. LobbyChatUI turns a received
 * index back into text from its own phrase list and puts it in the ChatLog and the sender's
 * bubble; join and leave notices go to the same log. It also keeps the room's channel in step with
 * the party. Name look-ups are asynchronous, so each line carries a time taken before the look-up.
 */
#include "client/meta/social/lobby_chat.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/meta_content.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/tasks/task_owner.h"
#include "platform/engine/widgets/panel.h"
#include "platform/engine/world.h"

#include <stdexcept>

namespace client::UI::Chat {

void ChatLogEntry::Initialize(const Data& data) {
    engine::Text* widget = text.Get();
    if (!widget) return;
    // The line can hold a player's name, which has to show as typed.
    widget->markup = false;
    widget->text = LineText(data);
}

// A line without a username is a notice and stands alone. Username player1 with message Hello
// reads "player1: Hello".
std::string ChatLogEntry::LineText(const Data& data) {
    return data.username ? *data.username + ": " + data.message : data.message;
}

void ChatLog::Clear() {
    entries_.clear();
    RenderHistory();
}

void ChatLog::Add(ChatLogEntry::Data data) {
    ++counter_;
    // The counter gives two lines with the same timestamp different keys, so neither is lost. The
    // move is only a cast until emplace builds the entry, so the timestamp can still be read for
    // the key.
    entries_.emplace(Key{data.timestamp, counter_}, std::move(data));
    RenderHistory();
}

std::vector<ChatLogEntry::Data> ChatLog::Lines() const {
    std::vector<ChatLogEntry::Data> lines;
    lines.reserve(entries_.size());
    for (const auto& [key, data] : entries_) lines.push_back(data);
    return lines;
}

// Erases from the front of the key order until the limit holds: with a limit of 3 and 5 entries,
// two go. A negative limit counts as 0 and keeps nothing; cast directly, it would become a huge
// size and nothing would be dropped.
void ChatLog::TruncateHistory() {
    while (entries_.size() > static_cast<std::size_t>(std::max(maxLinesRetained, 0))) entries_.erase(entries_.begin());
}

void ChatLog::RenderHistory() {
    // Comes before the widget check, so the history stays within its limit even when there is
    // nowhere to draw it.
    TruncateHistory();
    engine::Object* parent = spawnUnder.Get();
    engine::Object* view = entryView.Get();
    if (!parent || !view) return;
    for (engine::Object* child : parent->Children()) {
        // Hidden as well as destroyed, so the old lines are out of view even if the object
        // outlives this call.
        child->SetActive(false);
        GetWorld().Destroy(*child);
    }
    for (const auto& [key, data] : entries_) {
        engine::Object& line = engine::Instantiate(*view, parent);
        line.SetActive(true);
        if (ChatLogEntry* entry = line.GetComponent<ChatLogEntry>()) entry->Initialize(data);
    }
}

void ChatButton::Initialize(const client::Chat::MessageDictionary& dictionary, std::int32_t index) {
    messageIdx = index;
    if (engine::Text* widget = text.Get(); widget && index >= 0 && index < static_cast<int>(dictionary.messages.size()))
        widget->text = dictionary.messages[static_cast<std::size_t>(index)];
}

// The result is not looked at here; a caller that needs to know whether the phrase went out awaits
// SendChatMessageAsync itself.
void ChatButton::SendChatMessage() {
    TaskExtensions::RaiseAnyExceptions(SendChatMessageAsync());
}

engine::Task<bool> ChatButton::SendChatMessageAsync() {
    // Built before the wait, and nothing below reads the button again, so the task does not depend
    // on a button that Rebuild may destroy meanwhile.
    const std::string message = client::Chat::DictionaryMessage{messageIdx}.Serialize();
    engine::Handle<client::Chat::RoomHandleSingleton> room = client::Chat::RoomHandleSingleton::Instance();
    if (!room.Get()) co_return false;
    // A phrase pressed just after joining a party waits for the party's room, still being joined; the wait ends
    // with the join itself, not after a while, so a slow answer does not lose the phrase.
    const auto partyId = [] {
        const BackendSingleton* backend = BackendSingleton::Instance();
        return backend ? backend->GetPartyId() : std::nullopt;
    };
    const std::optional<std::string> party = partyId();
    // For party 42 the awaited room is "party.42". Outside a party this is empty, so the loop is
    // skipped and the phrase goes straight to the room handle.
    const std::optional<std::string> wanted = party ? std::optional<std::string>("party." + *party) : std::nullopt;
    while (wanted && room.Get() && room.Get()->JoinedId() != wanted && partyId() == party) co_await engine::NextFrame();
    // The wait also ends when the room goes away or the party changes. A phrase meant for the old
    // party is then dropped and not sent to the new one.
    if (!room.Get() || partyId() != party) co_return false;
    co_return co_await room.Get()->SendChatMessage(message);
}

// Row r holds the phrases from RowStart(r) up to, not including, RowStart(r + 1), so none is
// skipped or doubled. 10 phrases in 3 rows start at 0, 3 and 6 and end at 10, which makes rows of
// 3, 3 and 4. Without rows it returns 0 instead of dividing by zero.
std::int32_t ChatOptions::RowStart(std::int32_t row, std::int32_t phraseCount, std::int32_t rowCount) {
    return rowCount <= 0 ? 0 : row * phraseCount / rowCount;
}

void ChatOptions::OnEnable() {
    if (engine::Animator* panel = animator.Get()) panel->Evaluate(0);
    engine::Logger::Info("ChatOptions: The phrase panel opened");
}

// With a fixed layout the buttons already in the rows only get the shared actions here; the
// listener that sends is added just for buttons made by Rebuild.
void ChatOptions::Start() {
    if (DynamicLayout()) {
        Rebuild();
        return;
    }
    for (const auto& row : rows)
        if (engine::Object* object = row.Get())
            for (ChatButton* button : object->GetComponentsInChildren<ChatButton>())
                if (engine::Button* press = button->button.Get())
                    Listen(press->clicked, [this] { engine::RunActions(addToAllButtons, *this); });
}

void ChatOptions::Rebuild() {
    // Phrases set in options replace the catalogue's. A button sends its position in this list, so
    // the order matters as much as the texts.
    const client::Chat::MessageDictionary phrases = options ? *options : CataloguePhrases();
    const auto count = static_cast<std::int32_t>(phrases.messages.size());
    const auto rowCount = static_cast<std::int32_t>(rows.size());
    engine::Object* view = optionView.Get();
    for (std::int32_t r = 0; r < rowCount; ++r) {
        engine::Object* row = rows[static_cast<std::size_t>(r)].Get();
        if (!row) continue;
        for (engine::Object* child : row->Children()) {
            child->SetActive(false);
            GetWorld().Destroy(*child);
        }
        // The old buttons have been removed by now, so without an option view the row stays empty.
        if (!view) continue;
        for (std::int32_t i = RowStart(r, count, rowCount); i < RowStart(r + 1, count, rowCount); ++i) {
            engine::Object& made = engine::Instantiate(*view, row);
            made.SetActive(true);
            ChatButton* button = made.GetComponent<ChatButton>();
            if (!button) continue;
            button->Initialize(phrases, i);
            if (engine::Button* press = button->button.Get()) {
                Listen(press->clicked, [button] { button->SendChatMessage(); });
                Listen(press->clicked, [this] { engine::RunActions(addToAllButtons, *this); });
            }
        }
    }
}

} // namespace client::UI::Chat

namespace client::UI {

// The phrase panel and the receiving side both fall back on this list, so an index stands for the
// same text in both. Without a catalogue it is empty, and Phrase finds nothing.
client::Chat::MessageDictionary CataloguePhrases() {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return {catalogue ? catalogue->quickChatPhrases : std::vector<std::string>{}};
}

void LobbyChatUI::OnEnable() {
    if (BackendSingleton* backend = BackendSingleton::Instance()) {
        subscriptions_.push_back(backend->youChangedParties.Subscribe(
            [this](const std::optional<std::string>& from, const std::optional<std::string>& to) {
                YouChangedParties(from, to);
            }));
        subscriptions_.push_back(
            backend->partyMemberJoined.Subscribe([this](const std::string& member) { PartyMemberJoined(member); }));
        subscriptions_.push_back(
            backend->partyMemberLeft.Subscribe([this](const std::string& member) { PartyMemberLeft(member); }));
        subscriptions_.push_back(backend->onMessageReceived.Subscribe(
            [this](const std::string& sender, const std::string& content, TimePoint timestamp) {
                MessageReceived(sender, content, timestamp);
            }));
    }
    // Enabling starts the log afresh. The direct Update then sets the channel and the party
    // objects at once.
    Clear();
    Update();
}

void LobbyChatUI::OnDisable() {
    subscriptions_.clear();
}

TimePoint LobbyChatUI::Now() const {
    return GetWorld().UtcNow();
}

// A room set on the component wins over the singleton. Update repeats this call whenever it runs
// with a party id, so work added here is done that often.
void LobbyChatUI::SetChannel(const std::string& partyId) {
    client::Chat::RoomHandleSingleton* room = roomHandle.Get();
    if (!room) room = client::Chat::RoomHandleSingleton::Instance();
    if (room) room->SetChannel(roomNameCache_.Get(partyId));
}

void LobbyChatUI::Update() {
    if (!BackendSingleton::InstanceInitialized()) return;
    const BackendSingleton& backend = *BackendSingleton::Instance();
    if (const auto& partyId = backend.GetPartyId()) SetChannel(*partyId);
    // Membership is judged by the member list; the party id above only drives the channel.
    const bool inParty = !backend.GetPartyMembers().empty();
    for (const auto& object : enableInParty)
        if (engine::Object* shown = object.Get()) shown->SetActive(inParty);
    if (inParty) return;
    for (const auto& object : closeOutOfParty) {
        engine::Object* open = object.Get();
        // Only open objects are handled, so a dialog already inactive is not told to close again
        // on each Update. A Modal goes through its own Close, other objects are just switched off.
        if (!open || !open->ActiveSelf()) continue;
        if (engine::Modal* dialog = open->GetComponent<engine::Modal>())
            dialog->Close();
        else
            open->SetActive(false);
    }
}

void LobbyChatUI::Clear() {
    if (Chat::ChatLog* log = chatLog.Get()) {
        log->Clear();
        log->Add({std::nullopt, "You joined the party", Now()});
    }
}

void LobbyChatUI::YouChangedParties(const std::optional<std::string>& oldPartyId,
                                    const std::optional<std::string>& newPartyId) {
    static_cast<void>(oldPartyId);
    // Sets the channel right away instead of leaving it to the next Update. With no new party the
    // channel stays as it was.
    if (newPartyId) SetChannel(*newPartyId);
    Clear();
}

void LobbyChatUI::PartyMemberJoined(const std::string& memberId) {
    // The look-ups belong to the chat: a chat gone before the name comes writes nothing.
    engine::TaskOwnerScope scope(&Tasks());
    TaskExtensions::DontWaitForCompletion(AnnounceMember(memberId, " joined the party"));
}

void LobbyChatUI::PartyMemberLeft(const std::string& memberId) {
    // Opened before the task is made, as in PartyMemberJoined, so this look-up belongs to the chat
    // too.
    engine::TaskOwnerScope scope(&Tasks());
    TaskExtensions::DontWaitForCompletion(AnnounceMember(memberId, " left the party"));
}

engine::Task<> LobbyChatUI::AnnounceMember(std::string memberId, std::string suffix) {
    // Taken before the name look-up: if the name needs three seconds, the line still carries the
    // time of the event. The strings are held by value because the event's references may be gone
    // after the wait.
    const TimePoint noted = Now();
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) co_return;
    const std::optional<std::string> name = co_await backend->GetDisplayNameFromUID(memberId);
    engine::Logger::Info("LobbyChatUI: " + memberId + suffix);
    if (Chat::ChatLog* log = chatLog.Get()) log->Add({std::nullopt, name.value_or("") + suffix, noted});
}

void LobbyChatUI::MessageReceived(const std::string& senderId, const std::string& content, TimePoint timestamp) {
    engine::TaskOwnerScope scope(&Tasks());
    TaskExtensions::DontWaitForCompletion(ShowMessage(senderId, content, timestamp));
}

// The index comes from another player, so both ends of the range are checked. With 8 phrases, 0 to
// 7 give a text, while -1 and 8 give nothing.
std::optional<std::string> LobbyChatUI::Phrase(std::int32_t index) const {
    const client::Chat::MessageDictionary phrases = dictionary ? *dictionary : CataloguePhrases();
    if (index < 0 || index >= static_cast<std::int32_t>(phrases.messages.size())) return std::nullopt;
    return phrases.messages[static_cast<std::size_t>(index)];
}

engine::Task<> LobbyChatUI::ShowMessage(std::string senderId, std::string content, TimePoint timestamp) {
    // Only phrase indexes travel; anything else is dropped before it reaches the screen.
    std::optional<std::string> phrase;
    try {
        phrase = Phrase(client::Chat::DictionaryMessage::Deserialize(content).messageIdx);
    } catch (const std::invalid_argument&) {
        phrase.reset(); // Not a phrase message at all: dropped below like an unknown index.
    }
    if (!phrase) {
        engine::Logger::Warn("LobbyChatUI: Dropped a chat message that is not a phrase");
        co_return;
    }
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) co_return;
    // A sender without a known name still gets a line, just without the name in front.
    const std::optional<std::string> name = co_await backend->GetDisplayNameFromUID(senderId);
    engine::Logger::Info("LobbyChatUI: " + senderId + " said phrase " + content);
    if (Chat::ChatLog* log = chatLog.Get()) log->Add({name, *phrase, timestamp});
    // The log line is already written at this point, so a sender without a bubble costs only the
    // warning.
    if (Chat::ChatBubble* bubble = ChatBubbleFor(senderId))
        bubble->ShowMessage(*phrase);
    else
        engine::Logger::Warn(kit::Format("Could not find {0} entry for {1}", "PartyUI", senderId));
}

// The player's own id is tested first and gives myChatBubble without a search of the party slots.
// For others the slots are searched for a matching member; null means that no slot, or no bubble
// in it, was found.
Chat::ChatBubble* LobbyChatUI::ChatBubbleFor(const std::string& userId) const {
    if (BackendSingleton::InstanceInitialized() && BackendSingleton::Instance()->GetUID() == userId)
        return myChatBubble.Get();
    const PartyUI* slots = party.Get();
    if (!slots) slots = GetWorld().FindFirst<PartyUI>(true);
    if (!slots) return nullptr;
    for (const engine::Handle<PartyMemberEntry>& handle : slots->entries)
        if (const PartyMemberEntry* slot = handle.Get())
            if (const auto& member = slot->GetPartyMember(); member && member->user_id == userId)
                return slot->chatBubble.Get();
    return nullptr;
}

} // namespace client::UI
