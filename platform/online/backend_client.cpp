/*
 * Sends the game's requests to the backend over HTTP and hands each caller a typed result through
 * its callback. Most calls build a JSON body and go through `Post`, which turns transport errors
 * and every status but 200 into failures; `Parsed` then reads the reply text into the value asked
 * for. The configuration and ping calls use the transport directly, without authorization. The
 * client keeps no session: authenticating returns one, and the caller passes it to the calls that
 * need it.
 */
#include "platform/online/backend_client.h"

#include "platform/online/backend_socket.h"
#include "platform/online/base64.h"
#include "platform/online/http_transport.h"
#include "platform/online/json_fields.h"

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>

namespace online {

namespace json = boost::json;

namespace {

// An `online` field that is absent or not a boolean counts as offline instead of failing the whole
// user.
User ReadUser(const json::object& object) {
    const auto* online = object.if_contains("online");
    return {TextField(object, "id"), TextField(object, "username"), TextField(object, "display_name"),
            TextField(object, "create_time"), online && online->is_bool() && online->as_bool()};
}

std::string Bearer(const Session& session) {
    return "Bearer " + session.token;
}

/// Turns a reply text into a value, or the reader's error.
template <class T, class Read>
void Parsed(Result<std::string> reply, const std::function<void(Result<T>)>& done, Read read) {
    // The failure already made by `Post` passes through with its status. The wait is copied by
    // hand because `Failure` takes only the text and the status.
    if (!reply.value) {
        auto failure = Result<T>::Failure(reply.error, reply.status);
        failure.retryAfterSeconds = reply.retryAfterSeconds;
        return done(std::move(failure));
    }
    boost::system::error_code error;
    const auto value = json::parse(*reply.value, error);
    // `Post` lets only status 200 through, so a failure that carries 200 means that the server
    // answered but its reply could not be read.
    if (error || !value.is_object()) return done(Result<T>::Failure("The reply is not a JSON object", 200));
    // Readers may use `at` and the `as_` accessors without checks of their own: a missing key or a
    // wrong kind throws, and the exception's text becomes the failure.
    try {
        done(Result<T>::Success(read(value.as_object())));
    } catch (const std::exception& failure) {
        done(Result<T>::Failure(failure.what(), 200));
    }
}

} // namespace

// The transport is built from the members, as the parameters have been moved from by then. Members
// are initialised in the order of their declaration, so `endpoint_` and `executor_` must stay
// declared before `http_`.
BackendClient::BackendClient(Endpoint endpoint, std::string serverKey, kit::Executor executor)
    : endpoint_(std::move(endpoint)), serverKey_(std::move(serverKey)), executor_(std::move(executor)),
      http_(std::make_unique<HttpTransport>(endpoint_, executor_)) {}

// Defined here because destroying the transport needs its full type, which this file includes.
BackendClient::~BackendClient() = default;

// The one way out for every authorized call. `done` gets the raw body on success; callers that
// want a value pass it on to `Parsed`.
void BackendClient::Post(const std::string& path, const std::string& authorization, std::string body,
                         std::function<void(Result<std::string>)> done) {
    // The callback captures `done` alone and touches no member of the client.
    http_->Request("POST", path, authorization, std::move(body), [done = std::move(done)](auto reply) {
        if (!reply.Ok()) return done(Result<std::string>::Failure(reply.error));
        // Exactly 200 is success; even another 2xx status, such as 204, ends as a failure.
        if (reply.value->status != 200) {
            std::string message = "HTTP " + std::to_string(reply.value->status);
            boost::system::error_code error;
            // The error body only adds detail. With status 429 and {"error": "busy",
            // "retry_after": 30} the failure reads "HTTP 429: busy" with a wait of 30 seconds; a
            // body that is not a JSON object leaves the plain "HTTP 429". The overload with an
            // error code keeps such a body from throwing.
            const auto value = json::parse(reply.value->body, error);
            auto failure = Result<std::string>::Failure(message, reply.value->status);
            if (!error && value.is_object()) {
                failure.error += ": " + TextField(value.as_object(), "error");
                const auto* wait = value.as_object().if_contains("retry_after");
                // A wait that is not an integer is ignored. The clamp to one day also keeps the
                // cast to int in range: -5 becomes 0 and 100000 becomes 86400.
                if (wait && wait->is_int64())
                    failure.retryAfterSeconds = static_cast<int>(std::clamp<std::int64_t>(wait->as_int64(), 0, 86'400));
            }
            return done(std::move(failure));
        }
        done(Result<std::string>::Success(std::move(reply.value->body)));
    });
}

// Authorized by the server key, since no session exists yet. Basic credentials have the form
// "user:password", so the key stands as the user name before the colon and the password is empty.
void BackendClient::AuthenticateDevice(std::string deviceId, bool create, Callback<Session> done) {
    const json::object body{{"id", deviceId}, {"create", create}};
    Post("/v1/auth/device", "Basic " + EncodeBase64(serverKey_ + ":"), json::serialize(body),
         [done = std::move(done)](Result<std::string> reply) {
             Parsed<Session>(std::move(reply), done, [](const json::object& object) {
                 // A reply without a boolean `created` is read as an existing account, not as an
                 // error.
                 const auto* created = object.if_contains("created");
                 return Session{TextField(object, "token"), TextField(object, "user_id"),
                                IntField(object, "expires_at"), created && created->is_bool() && created->as_bool()};
             });
         });
}

// `session` is needed only until this returns: its token is copied into the header, and the
// callback does not refer to it. The same holds for the other calls that take a session.
void BackendClient::GetAccount(const Session& session, Callback<User> done) {
    Post("/v1/account", Bearer(session), "{}", [done = std::move(done)](Result<std::string> reply) {
        Parsed<User>(std::move(reply), done,
                     [](const json::object& object) { return ReadUser(object.at("user").as_object()); });
    });
}

// Both names are sent on every call, even when empty or unchanged.
void BackendClient::UpdateAccount(const Session& session, std::string username, std::string displayName,
                                  Callback<Done> done) {
    const json::object body{{"username", username}, {"display_name", displayName}};
    Post("/v1/account/update", Bearer(session), json::serialize(body), [done = std::move(done)](auto reply) {
        // Nothing is read from the reply, yet it must still be a JSON object for the call to
        // succeed.
        Parsed<Done>(std::move(reply), done, [](const json::object&) { return Done{}; });
    });
}

// The users come in the order of the reply, with no check against `ids`, so match them by id and
// not by position.
void BackendClient::GetUsers(const Session& session, const std::vector<std::string>& ids,
                             Callback<std::vector<User>> done) {
    const json::object body{{"ids", TextList(ids)}};
    Post("/v1/users", Bearer(session), json::serialize(body), [done = std::move(done)](auto reply) {
        Parsed<std::vector<User>>(std::move(reply), done, [](const json::object& object) {
            std::vector<User> users;
            // One entry that is not an object fails the whole call; no partial list is delivered.
            for (const auto& user : object.at("users").as_array()) users.push_back(ReadUser(user.as_object()));
            return users;
        });
    });
}

void BackendClient::ReadStorage(const Session& session, const std::vector<StorageObjectId>& ids,
                                Callback<std::vector<StorageObject>> done) {
    json::array list;
    for (const auto& id : ids)
        list.push_back(json::object{{"collection", id.collection}, {"key", id.key}, {"user_id", id.userId}});
    Post("/v1/storage/read", Bearer(session), json::serialize(json::object{{"objects", list}}),
         [done = std::move(done)](auto reply) {
             Parsed<std::vector<StorageObject>>(std::move(reply), done, [](const json::object& object) {
                 std::vector<StorageObject> objects;
                 for (const auto& item : object.at("objects").as_array()) {
                     const auto& o = item.as_object();
                     // The stored value is taken as a text field and is not parsed here, even if
                     // it holds JSON itself.
                     objects.push_back({TextField(o, "collection"), TextField(o, "key"), TextField(o, "user_id"),
                                        TextField(o, "value")});
                 }
                 return objects;
             });
         });
}

// The `userId` of the objects is not sent, unlike when reading: the bearer token is all that tells
// the server who is writing.
void BackendClient::WriteStorage(const Session& session, const std::vector<StorageObject>& objects,
                                 Callback<Done> done) {
    json::array list;
    for (const auto& object : objects)
        list.push_back(json::object{{"collection", object.collection}, {"key", object.key}, {"value", object.value}});
    Post("/v1/storage/write", Bearer(session), json::serialize(json::object{{"objects", list}}),
         [done = std::move(done)](auto reply) {
             Parsed<Done>(std::move(reply), done, [](const json::object&) { return Done{}; });
         });
}

// The payload goes out as given and the reply body comes back unparsed, so neither has to be a
// JSON object. Failures still take the form that `Post` gives them.
void BackendClient::Rpc(const Session& session, const std::string& name, std::string payload,
                        Callback<std::string> done) {
    Post("/v1/rpc/" + name, Bearer(session), std::move(payload), std::move(done));
}

// Gives one page. Its `cursor` is what the next call takes to go on from there.
void BackendClient::ListNotifications(const Session& session, int limit, std::string cursor,
                                      Callback<NotificationPage> done) {
    const json::object body{{"limit", limit}, {"cursor", cursor}};
    Post("/v1/notifications/list", Bearer(session), json::serialize(body), [done = std::move(done)](auto reply) {
        Parsed<NotificationPage>(std::move(reply), done, [](const json::object& object) {
            NotificationPage page;
            for (const auto& item : object.at("notifications").as_array()) {
                const auto& n = item.as_object();
                page.notifications.push_back({TextField(n, "id"), static_cast<std::int32_t>(IntField(n, "code")),
                                              TextField(n, "content"), TextField(n, "create_time")});
            }
            page.cursor = TextField(object, "cursor");
            return page;
        });
    });
}

void BackendClient::DeleteNotifications(const Session& session, const std::vector<std::string>& ids,
                                        Callback<Done> done) {
    Post("/v1/notifications/delete", Bearer(session), json::serialize(json::object{{"ids", TextList(ids)}}),
         [done = std::move(done)](auto reply) {
             Parsed<Done>(std::move(reply), done, [](const json::object&) { return Done{}; });
         });
}

// Pages in the same way as the notifications. Each entry nests the user in an object of its own,
// beside the `state` of the friendship.
void BackendClient::ListFriends(const Session& session, int limit, std::string cursor, Callback<FriendPage> done) {
    const json::object body{{"limit", limit}, {"cursor", cursor}};
    Post("/v1/friends/list", Bearer(session), json::serialize(body), [done = std::move(done)](auto reply) {
        Parsed<FriendPage>(std::move(reply), done, [](const json::object& object) {
            FriendPage page;
            for (const auto& item : object.at("friends").as_array()) {
                const auto& f = item.as_object();
                page.friends.push_back(
                    {ReadUser(f.at("user").as_object()), static_cast<std::int32_t>(IntField(f, "state"))});
            }
            page.cursor = TextField(object, "cursor");
            return page;
        });
    });
}

// The friend calls differ only in their path. The ids and the usernames are independent lists, not
// pairs, and both are sent even when one is empty.
void BackendClient::FriendCall(const char* path, const Session& session, const std::vector<std::string>& ids,
                               const std::vector<std::string>& usernames, Callback<Done> done) {
    const json::object body{{"ids", TextList(ids)}, {"usernames", TextList(usernames)}};
    Post(path, Bearer(session), json::serialize(body), [done = std::move(done)](auto reply) {
        Parsed<Done>(std::move(reply), done, [](const json::object&) { return Done{}; });
    });
}

void BackendClient::AddFriends(const Session& session, const std::vector<std::string>& ids,
                               const std::vector<std::string>& usernames, Callback<Done> done) {
    FriendCall("/v1/friends/add", session, ids, usernames, std::move(done));
}

void BackendClient::DeleteFriends(const Session& session, const std::vector<std::string>& ids,
                                  const std::vector<std::string>& usernames, Callback<Done> done) {
    FriendCall("/v1/friends/delete", session, ids, usernames, std::move(done));
}

void BackendClient::BlockFriends(const Session& session, const std::vector<std::string>& ids,
                                 const std::vector<std::string>& usernames, Callback<Done> done) {
    FriendCall("/v1/friends/block", session, ids, usernames, std::move(done));
}

// Does not use `Post`, which sends a POST with authorization. A failure here therefore carries
// just the status, without the server's error text or a wait, and the configuration is delivered
// as unparsed text.
void BackendClient::FetchConfig(Callback<std::string> done) {
    http_->Request("GET", "/v1/config", {}, {}, [done = std::move(done)](auto reply) {
        if (!reply.Ok()) return done(Result<std::string>::Failure(reply.error));
        if (reply.value->status != 200) {
            return done(
                Result<std::string>::Failure("HTTP " + std::to_string(reply.value->status), reply.value->status));
        }
        done(Result<std::string>::Success(std::move(reply.value->body)));
    });
}

// Measures from just before the request is handed over until the callback runs, so any delay
// before the callback is included. The steady clock keeps changes of the system time out of the
// result.
void BackendClient::Ping(Callback<std::int64_t> done) {
    const auto start = std::chrono::steady_clock::now();
    http_->Request("GET", "/v1/ping", {}, {}, [done = std::move(done), start](const auto& reply) {
        // Only a transport error fails the ping; a reply with any HTTP status counts as an answer.
        if (!reply.Ok()) return done(Result<std::int64_t>::Failure(reply.error));
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Whole milliseconds are cut off, so a reply after 0.4 ms would read 0; it is raised to 1,
        // and a success never reports 0.
        done(Result<std::int64_t>::Success(std::max<std::int64_t>(elapsed, 1)));
    });
}

// The caller owns the socket. It is given the same endpoint and executor as the HTTP transport,
// but no session.
std::unique_ptr<BackendSocket> BackendClient::CreateSocket() const {
    return std::make_unique<BackendSocket>(endpoint_, executor_);
}

} // namespace online
