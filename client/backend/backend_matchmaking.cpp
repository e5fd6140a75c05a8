/*
 * Sends the matchmaking requests and runs the chat rooms of the backend connection. Both ways of
 * starting a match build a JSON request and pass it to one shared method, which turns the reply
 * into a ticket or an error. Chat goes over the web socket instead, and joinedChatChannels_ maps
 * each joined channel name to the id the join returned. Leaving a room and sending to it look that
 * id up, so a join has to succeed first.
 */
#include "client/backend/backend_connection.h"
#include "client/backend/json_text.h"
#include "client/backend/online_call.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/kit/log.h"
#include "platform/online/backend_client.h"
#include "platform/online/backend_socket.h"

#include <boost/json/serialize.hpp>

namespace client {

engine::Task<BackendConnection::StartResult> BackendConnection::JoinMatchmakingPool(std::int32_t minPlayers,
                                                                                    std::int32_t maxPlayers) {
    boost::json::object request{{"instant", false}, {"min_count", minPlayers}, {"max_count", maxPlayers}};
    return StartMatchmakingInner(boost::json::serialize(request));
}

engine::Task<BackendConnection::StartResult> BackendConnection::StartMatchNow(std::int32_t maxPlayers) {
    boost::json::object request{{"instant", true}, {"max_count", maxPlayers}};
    return StartMatchmakingInner(boost::json::serialize(request));
}

// Ends in one of three ways: a ticket, an error value, or an exception for a reply that has
// neither. An invalid session and a missing reply both come back as TransientError, so the caller
// can't tell them apart.
engine::Task<BackendConnection::StartResult> BackendConnection::StartMatchmakingInner(std::string request) {
    if (!co_await EnsureSessionIsValid()) co_return StartMatchmakingError::TransientError;
    auto reply = co_await RpcRaw("start_matchmaking", request);
    if (!reply) co_return StartMatchmakingError::TransientError;
    const boost::json::object object = ReadJsonObject(*reply);
    if (object.contains("error")) {
        // The number is cast without a range check, so a code that equals neither named value
        // still reaches the caller and is logged as its number.
        const auto error = static_cast<StartMatchmakingError>(Narrow(IntegerMember(object, "error")));
        const std::string name = error == StartMatchmakingError::TransientError ? "TransientError"
                                 : error == StartMatchmakingError::PartyInGame
                                     ? "PartyInGame"
                                     : std::to_string(static_cast<std::int32_t>(error));
        engine::Logger::Info(kit::Format("Failed to start matchmaking: {0}", name));
        co_return error;
    }
    // The error member was tested first, so a reply with both members counts as a failure.
    if (!object.contains("ticket")) throw std::invalid_argument("The matchmaking reply has neither ticket nor error");
    Ticket ticket{TextMember(object, "ticket")};
    engine::Logger::Info("Started matchmaking with ticket " + ticket.value.value_or(""));
    co_return ticket;
}

// An empty optional never equals "{}", so a missing reply gives false just like any other answer.
engine::Task<bool> BackendConnection::StopMatchmaking() {
    co_return co_await RpcRaw("stop_matchmaking", "{}") == "{}";
}

engine::Task<bool> BackendConnection::JoinRoom(std::string channelName) {
    // A repeated join succeeds without a request and keeps the id already stored.
    if (joinedChatChannels_.contains(channelName)) co_return true;
    auto result =
        co_await AwaitCall<std::string>([&](auto done) { webSocket_->JoinChat(channelName, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error in JoinChatAsync: {0}", result.error));
        co_return false;
    }
    // Stored only after success, so a failed join leaves no entry and the next call tries again.
    joinedChatChannels_[channelName] = *result.value;
    co_return true;
}

// Leaving a room that was never joined counts as success, since the wanted state already holds.
engine::Task<bool> BackendConnection::LeaveRoom(std::string channelName) {
    auto found = joinedChatChannels_.find(channelName);
    if (found == joinedChatChannels_.end()) {
        engine::Logger::Warn("User hasn't joined " + channelName + ". Skipping.");
        co_return true;
    }
    // Copied because another leave may erase the entry while this coroutine is suspended, which
    // would leave the iterator dangling.
    const std::string channelId = found->second;
    auto result =
        co_await AwaitCall<online::Done>([&](auto done) { webSocket_->LeaveChat(channelId, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error in LeaveChatAsync: {0}", result.error));
        co_return false;
    }
    // Erased by name, not through the earlier iterator, for the same reason. A failed leave
    // returns before this, so the entry stays and the leave can be repeated.
    joinedChatChannels_.erase(channelName);
    co_return true;
}

// Unlike LeaveRoom, an unjoined channel is a failure here, because the message was not sent.
engine::Task<bool> BackendConnection::SendChatMessage(std::string channelName, std::string message) {
    auto found = joinedChatChannels_.find(channelName);
    if (found == joinedChatChannels_.end()) {
        engine::Logger::Warn("Not connected to channel " + channelName + ". Skipping message: " + message);
        co_return false;
    }
    const std::string channelId = found->second;
    auto result = co_await AwaitCall<online::Done>(
        [&](auto done) { webSocket_->WriteChat(channelId, message, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error in WriteChatMessageAsync: {0}", result.error));
        co_return false;
    }
    co_return true;
}

} // namespace client
