/*
 * Turns calls into JSON frames over one live connection and matches the answers back to their
 * callers. Request gives each frame an id and stores its callback in a shared table; whichever
 * takes the entry out first, the reply in OnMessage, the timer or a close, settles the call, so no
 * callback runs twice. Frames without such an id are offered to the event handlers. Transport
 * callbacks reach the object only through its owner record, under that record's lock, while the
 * table has a lock of its own.
 */
#include "platform/online/backend_socket.h"

#include "platform/online/io_service.h"
#include "platform/online/json_fields.h"
#include "platform/online/socket_transport.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/json.hpp>

namespace online {

namespace json = boost::json;

namespace {

// Takes the pointer that if_contains gives, so a missing list, like one that is not an array,
// yields no presences. Entries that are not objects are left out and the rest kept.
std::vector<UserPresence> Presences(const json::value* list) {
    std::vector<UserPresence> presences;
    if (!list || !list->is_array()) return presences;
    for (const auto& item : list->as_array()) {
        if (!item.is_object()) continue;
        const auto& p = item.as_object();
        presences.push_back({TextField(p, "user_id"), TextField(p, "username"), TextField(p, "status")});
    }
    return presences;
}

} // namespace

BackendSocket::BackendSocket(Endpoint endpoint, kit::Executor executor)
    : endpoint_(std::move(endpoint)), executor_(std::move(executor)),
      pending_(std::make_shared<std::map<std::string, std::function<void(Result<std::string>)>>>()) {
    owner_->socket = this;
}

// The order matters. Clearing the owner first waits for a callback running on another thread and
// makes later ones return at once; only then can the transport go. Requests still pending are
// dropped without a call to their callbacks, and their timers, which share the table, later find
// it empty.
BackendSocket::~BackendSocket() {
    {
        std::lock_guard lock(owner_->mutex);
        owner_->socket = nullptr;
    }
    transport_.reset();
    std::lock_guard lock(*mutex_);
    pending_->clear();
}

// The transport's callbacks read these handlers directly, so they must be in place before Connect.
void BackendSocket::SetEvents(Events events) {
    events_ = std::move(events);
}

// Each call builds a new transport, which replaces the one before. Its callbacks capture the
// owner, not this object, and do nothing once the destructor has cleared it; in that case `done`
// is not called either.
void BackendSocket::Connect(const Session& session, std::function<void(std::string)> done) {
    SocketTransport::Events events;
    events.message = [owner = owner_](const std::string& text) {
        std::lock_guard lock(owner->mutex);
        if (owner->socket) owner->socket->OnMessage(text);
    };
    events.closed = [owner = owner_](const std::string& reason) {
        std::lock_guard lock(owner->mutex);
        if (!owner->socket) return;
        // Pending requests are taken out before the disconnected handler runs, so requests made
        // from that handler are not swept up in the same failure.
        owner->socket->FailAll("The socket closed: " + reason);
        if (owner->socket->events_.disconnected) owner->socket->events_.disconnected(reason);
    };
    transport_ = std::make_unique<SocketTransport>(endpoint_, executor_, std::move(events));
    transport_->Connect("/v1/socket?token=" + session.token,
                        [owner = owner_, done = std::move(done)](const std::string& error) {
                            std::lock_guard lock(owner->mutex);
                            if (!owner->socket) return;
                            // An empty text means success. The connected handler runs ahead of
                            // `done`, and not at all after a failed attempt.
                            if (error.empty() && owner->socket->events_.connected) owner->socket->events_.connected();
                            done(error);
                        });
}

bool BackendSocket::IsConnected() const {
    return transport_ && transport_->IsOpen();
}

void BackendSocket::Close() {
    if (transport_) transport_->Close();
}

void BackendSocket::FailAll(const std::string& reason) {
    std::map<std::string, std::function<void(Result<std::string>)>> failed;
    {
        std::lock_guard lock(*mutex_);
        // Swapping empties the table in one step. The callbacks are posted after the lock is
        // released, since an executor that runs them at once may lead back into Request, which
        // takes the same non-recursive mutex.
        failed.swap(*pending_);
    }
    for (auto& entry : failed)
        executor_([done = std::move(entry.second), reason] { done(Result<std::string>::Failure(reason)); });
}

// `body` must already be JSON text, as it goes into the frame unchanged: a first request of kind
// status_update with the body {"status":"hi"} is sent as
// {"cid":"1","status_update":{"status":"hi"}}.
void BackendSocket::Request(const char* kind, const std::string& body, std::function<void(Result<std::string>)> done) {
    if (!IsConnected()) {
        executor_([done = std::move(done)] { done(Result<std::string>::Failure("The socket is not connected")); });
        return;
    }
    // Ids are not reused, so an old timer cannot expire a newer request.
    const auto id = std::to_string(++nextId_);
    {
        // The entry must exist before the frame is sent, or a quick reply would find no callback
        // and be dropped.
        std::lock_guard lock(*mutex_);
        (*pending_)[id] = std::move(done);
    }
    auto timer = std::make_shared<boost::asio::steady_timer>(IoService::Shared().Context(), endpoint_.timeout);
    // The handler holds the timer, which would otherwise be destroyed, and so cancelled, on
    // leaving this function. It holds the table and mutex but not the socket, so it may fire after
    // the socket is gone. A reply does not cancel it: it wakes at the time-out, finds the id
    // missing and returns.
    timer->async_wait([timer, id, mutex = mutex_, pending = pending_, executor = executor_](auto) {
        std::function<void(Result<std::string>)> expired;
        {
            std::lock_guard lock(*mutex);
            auto found = pending->find(id);
            if (found == pending->end()) return;
            expired = std::move(found->second);
            pending->erase(found);
        }
        executor([expired = std::move(expired)] { expired(Result<std::string>::Failure("The request timed out")); });
    });
    transport_->Send("{\"cid\":\"" + id + "\",\"" + kind + "\":" + body + "}");
}

void BackendSocket::OnMessage(const std::string& text) {
    boost::system::error_code error;
    const auto value = json::parse(text, error);
    if (error || !value.is_object()) {
        if (events_.error) events_.error("Unreadable socket frame");
        return;
    }
    const auto& frame = value.as_object();
    if (const auto* cid = frame.if_contains("cid"); cid && cid->is_string()) {
        std::function<void(Result<std::string>)> done;
        {
            std::lock_guard lock(*mutex_);
            auto found = pending_->find(std::string(cid->as_string()));
            // The request has already timed out or failed, so the late reply is dropped.
            if (found == pending_->end()) return;
            done = std::move(found->second);
            pending_->erase(found);
        }
        if (const auto* failure = frame.if_contains("error"); failure && failure->is_object())
            return done(Result<std::string>::Failure(TextField(failure->as_object(), "message")));
        // The whole frame is passed on, so Follow and JoinChat parse it again to pick out their
        // part.
        return done(Result<std::string>::Success(text));
    }
    if (const auto* n = frame.if_contains("notification"); n && n->is_object()) {
        const auto& o = n->as_object();
        // A code that is missing or not an integer becomes 0.
        const auto* code = o.if_contains("code");
        if (events_.notification) {
            events_.notification({TextField(o, "id"),
                                  code && code->is_int64() ? static_cast<std::int32_t>(code->as_int64()) : 0,
                                  TextField(o, "content"), TextField(o, "create_time")});
        }
        return;
    }
    if (const auto* p = frame.if_contains("status_presence"); p && p->is_object()) {
        if (events_.presence) {
            events_.presence(
                {Presences(p->as_object().if_contains("joins")), Presences(p->as_object().if_contains("leaves"))});
        }
        return;
    }
    if (const auto* m = frame.if_contains("channel_message"); m && m->is_object()) {
        const auto& o = m->as_object();
        if (events_.channelMessage) {
            events_.channelMessage({TextField(o, "channel_id"), TextField(o, "message_id"), TextField(o, "sender_id"),
                                    TextField(o, "content"), TextField(o, "update_time")});
        }
    }
}

void BackendSocket::Follow(const std::vector<std::string>& userIds,
                           std::function<void(Result<std::vector<UserPresence>>)> done) {
    Request("follow", json::serialize(json::object{{"user_ids", TextList(userIds)}}),
            [done = std::move(done)](Result<std::string> reply) {
                if (!reply.Ok()) return done(Result<std::vector<UserPresence>>::Failure(reply.error));
                // This form of parse throws on bad text, but OnMessage has already parsed a
                // successful reply as an object.
                const auto value = json::parse(*reply.value);
                const auto* status = value.as_object().if_contains("status");
                done(Result<std::vector<UserPresence>>::Success(
                    Presences(status && status->is_object() ? status->as_object().if_contains("presences") : nullptr)));
            });
}

namespace {

// Adapts calls that need only an acknowledgement: the reply's text is discarded, and just its
// success or error message goes on.
std::function<void(Result<std::string>)> Ack(std::function<void(Result<Done>)> done) {
    return [done = std::move(done)](const Result<std::string>& reply) {
        if (!reply.Ok()) return done(Result<Done>::Failure(reply.error));
        done(Result<Done>::Success({}));
    };
}

} // namespace

void BackendSocket::Unfollow(const std::vector<std::string>& userIds, std::function<void(Result<Done>)> done) {
    Request("unfollow", json::serialize(json::object{{"user_ids", TextList(userIds)}}), Ack(std::move(done)));
}

void BackendSocket::UpdateStatus(std::string status, std::function<void(Result<Done>)> done) {
    Request("status_update", json::serialize(json::object{{"status", status}}), Ack(std::move(done)));
}

void BackendSocket::JoinChat(std::string target, std::function<void(Result<std::string>)> done) {
    Request("channel_join",
            json::serialize(json::object{{"target", target}, {"type", 1}, {"persistence", false}, {"hidden", true}}),
            [done = std::move(done)](Result<std::string> reply) {
                if (!reply.Ok()) return done(reply);
                const auto value = json::parse(*reply.value);
                const auto* channel = value.as_object().if_contains("channel");
                // Unlike in Follow, a reply without its object is a failure, because there would
                // be no channel id to give.
                if (!channel || !channel->is_object()) return done(Result<std::string>::Failure("No channel"));
                done(Result<std::string>::Success(TextField(channel->as_object(), "id")));
            });
}

void BackendSocket::LeaveChat(std::string channelId, std::function<void(Result<Done>)> done) {
    Request("channel_leave", json::serialize(json::object{{"channel_id", channelId}}), Ack(std::move(done)));
}

void BackendSocket::WriteChat(std::string channelId, std::string content, std::function<void(Result<Done>)> done) {
    // Building the body with the JSON library escapes quotes and line breaks in `content`, which
    // Request would insert as they are.
    Request("channel_message_send", json::serialize(json::object{{"channel_id", channelId}, {"content", content}}),
            Ack(std::move(done)));
}

} // namespace online
