#pragma once

#include "platform/kit/executor.h"
#include "platform/online/backend_types.h"
#include "platform/online/endpoint.h"
#include "platform/online/result.h"
#include "platform/online/session.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace online {

class SocketTransport;

/// The backend's live socket: presence of followed users, live notifications, chat and the player's own
/// status. Events and replies are posted to the executor; every request is answered or fails after the
/// endpoint's time-out, and all pending requests fail when the socket closes.
class BackendSocket {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void(std::string reason)> disconnected;
        std::function<void(PresenceEvent)> presence;
        std::function<void(Notification)> notification;
        std::function<void(ChannelMessage)> channelMessage;
        std::function<void(std::string)> error;
    };

    BackendSocket(Endpoint endpoint, kit::Executor executor);
    ~BackendSocket();
    BackendSocket(const BackendSocket&) = delete;
    BackendSocket& operator=(const BackendSocket&) = delete;

    /// Set before connecting.
    void SetEvents(Events events);

    /// Connects with the session; `done` gets an empty text or the error.
    void Connect(const Session& session, std::function<void(std::string error)> done);
    [[nodiscard]] bool IsConnected() const;
    void Close();

    /// Follows users; the reply lists the presences of those among them who are online.
    void Follow(const std::vector<std::string>& userIds, std::function<void(Result<std::vector<UserPresence>>)> done);
    void Unfollow(const std::vector<std::string>& userIds, std::function<void(Result<Done>)> done);
    /// Publishes the player's status text to its followers.
    void UpdateStatus(std::string status, std::function<void(Result<Done>)> done);
    /// Joins a chat room by name; gives the channel id.
    void JoinChat(std::string target, std::function<void(Result<std::string>)> done);
    void LeaveChat(std::string channelId, std::function<void(Result<Done>)> done);
    /// Sends a message; answered when the backend acknowledged it.
    void WriteChat(std::string channelId, std::string content, std::function<void(Result<Done>)> done);

private:
    struct Pending;
    void Request(const char* kind, const std::string& body, std::function<void(Result<std::string>)> done);
    void OnMessage(const std::string& text);
    void FailAll(const std::string& reason);

    Endpoint endpoint_;
    kit::Executor executor_;
    Events events_;
    std::unique_ptr<SocketTransport> transport_;
    std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
    std::shared_ptr<std::map<std::string, std::function<void(Result<std::string>)>>> pending_;
    std::atomic<std::uint64_t> nextId_{0};
    /// The transport's callbacks may run on the io thread while the socket is being destroyed on another: they
    /// reach the socket only through this owner, which the destructor clears under the lock.
    struct Owner {
        std::recursive_mutex mutex;
        BackendSocket* socket = nullptr;
    };
    std::shared_ptr<Owner> owner_ = std::make_shared<Owner>();
};

} // namespace online
