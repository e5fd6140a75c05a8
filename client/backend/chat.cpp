#include "client/backend/chat.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/json_text.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/kit/log.h"

#include <boost/json/serialize.hpp>

namespace client::Chat {

std::string DictionaryMessage::Serialize() const {
    return boost::json::serialize(boost::json::object{{"messageIdx", messageIdx}});
}

DictionaryMessage DictionaryMessage::Deserialize(std::string_view text) {
    return {Narrow(IntegerMember(ReadJsonObject(text), "messageIdx"))};
}

void RoomHandleSingleton::OnEnable() {
    if (instance_.Get() && instance_.Get() != this) {
        engine::Logger::Warn(kit::Format("Destroying {0} because one already exists", Type().Name()));
        Destroy();
        return;
    }
    instance_ = this;
}

void RoomHandleSingleton::OnDisable() {
    if (instance_.Address() != this) return;
    instance_ = nullptr;
    TaskExtensions::DontWaitForCompletion(throttle_.Enqueue([this] { return LeaveWithRetry(); }));
}

void RoomHandleSingleton::SetChannel(const std::optional<std::string>& channelId) {
    if (!channelId) throw std::invalid_argument("channelId maybe not be null");
    TaskExtensions::DontWaitForCompletion(throttle_.Enqueue([this, id = *channelId] { return ChangeChannel(id); }));
}

engine::Task<> RoomHandleSingleton::ChangeChannel(std::string channelId) {
    // Wanted from the start, so that a message said while the old room is being left waits for the new one.
    wantToJoinId_ = channelId;
    if (joinedId_ != channelId) co_await LeaveWithRetry();
    co_await JoinWithRetry();
}

void RoomHandleSingleton::Leave() {
    wantToJoinId_.reset();
    TaskExtensions::DontWaitForCompletion(throttle_.Enqueue([this] { return LeaveWithRetry(); }));
}

engine::Task<bool> RoomHandleSingleton::SendChatMessage(std::string message) {
    // A phrase said the moment a party is joined goes to the party's room once the handle is in it: the backend
    // refuses a message to a room that this player has not joined yet.
    while (wantToJoinId_ && joinedId_ != wantToJoinId_) co_await engine::NextFrame();
    if (!wantToJoinId_ || !BackendSingleton::Instance()) co_return false;
    co_return co_await BackendSingleton::Instance()->SendChatMessage(*wantToJoinId_, message);
}

engine::Task<> RoomHandleSingleton::JoinWithRetry() {
    // A leave that came in meanwhile wants no room: there is nothing to join any more.
    while (wantToJoinId_) {
        BackendSingleton* backend = BackendSingleton::Instance();
        if (!backend) throw std::logic_error("The chat room handle needs the backend");
        const std::string wanted = *wantToJoinId_;
        if (co_await backend->JoinRoom(wanted)) {
            joinedId_ = wanted;
            backoff_.Succeeded();
            co_return;
        }
        // The live socket may be down for a while: each refusal in a row waits longer.
        co_await engine::DelayRealtime(backoff_.Failed());
    }
}

engine::Task<> RoomHandleSingleton::LeaveWithRetry() {
    while (joinedId_) {
        BackendSingleton* backend = BackendSingleton::Instance();
        if (!backend) {
            joinedId_.reset();
            co_return;
        }
        if (co_await backend->LeaveRoom(*joinedId_)) {
            joinedId_.reset();
            backoff_.Succeeded();
            co_return;
        }
        co_await engine::DelayRealtime(backoff_.Failed());
    }
}

} // namespace client::Chat
