#pragma once

#include "platform/kit/executor.h"
#include "platform/online/backend_types.h"
#include "platform/online/endpoint.h"
#include "platform/online/result.h"
#include "platform/online/session.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace online {

class BackendSocket;
class HttpTransport;

/// The game backend's request side (docs/protocol.md): device login, account and users, storage, remote
/// procedures, stored notifications, friends, remote configuration and ping. Every call returns at once and
/// posts its result to the executor, after the endpoint's time-out at the latest. Calls that need a session
/// take it explicitly; the client keeps no credential.
class BackendClient {
public:
    template <class T>
    using Callback = std::function<void(Result<T>)>;

    BackendClient(Endpoint endpoint, std::string serverKey, kit::Executor executor);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    /// Logs in by device id, creating the account when `create` is set.
    void AuthenticateDevice(std::string deviceId, bool create, Callback<Session> done);

    void GetAccount(const Session& session, Callback<User> done);
    /// Sets both names; the backend refuses a taken user name.
    void UpdateAccount(const Session& session, std::string username, std::string displayName, Callback<Done> done);
    void GetUsers(const Session& session, const std::vector<std::string>& ids, Callback<std::vector<User>> done);

    /// The readable objects among `ids`, in the order asked.
    void ReadStorage(const Session& session, const std::vector<StorageObjectId>& ids,
                     Callback<std::vector<StorageObject>> done);
    void WriteStorage(const Session& session, const std::vector<StorageObject>& objects, Callback<Done> done);

    /// Calls the procedure `name` with `payload` and gives the reply text exactly as the server wrote it.
    void Rpc(const Session& session, const std::string& name, std::string payload, Callback<std::string> done);

    void ListNotifications(const Session& session, int limit, std::string cursor, Callback<NotificationPage> done);
    void DeleteNotifications(const Session& session, const std::vector<std::string>& ids, Callback<Done> done);

    void ListFriends(const Session& session, int limit, std::string cursor, Callback<FriendPage> done);
    void AddFriends(const Session& session, const std::vector<std::string>& ids,
                    const std::vector<std::string>& usernames, Callback<Done> done);
    void DeleteFriends(const Session& session, const std::vector<std::string>& ids,
                       const std::vector<std::string>& usernames, Callback<Done> done);
    void BlockFriends(const Session& session, const std::vector<std::string>& ids,
                      const std::vector<std::string>& usernames, Callback<Done> done);

    /// The remote configuration text; needs no session.
    void FetchConfig(Callback<std::string> done);
    /// The round trip of one request in milliseconds, at least 1; needs no session.
    void Ping(Callback<std::int64_t> done);

    /// A live socket of this backend (not yet connected).
    [[nodiscard]] std::unique_ptr<BackendSocket> CreateSocket() const;

    [[nodiscard]] const Endpoint& Target() const { return endpoint_; }

private:
    void Post(const std::string& path, const std::string& authorization, std::string body,
              std::function<void(Result<std::string>)> done);
    void FriendCall(const char* path, const Session& session, const std::vector<std::string>& ids,
                    const std::vector<std::string>& usernames, Callback<Done> done);

    Endpoint endpoint_;
    std::string serverKey_;
    kit::Executor executor_;
    std::unique_ptr<HttpTransport> http_;
};

} // namespace online
