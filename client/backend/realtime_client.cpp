/*
 * Gives the rest of the client one access point to the realtime room service. Calls go out through
 * the installed RealtimeService, here RoomServiceLink forwarding to a room client; answers come
 * back as callbacks that raise the singleton's events, except pongs, which update the stored round
 * trip. The static queries tolerate a missing instance or service and then give a neutral answer.
 * Update drives the regular pings.
 */
#include "client/backend/realtime_client.h"

namespace client {

namespace {

/// The room client behind the flow's service interface.
class RoomServiceLink final : public RealtimeService {
public:
    // Callbacks() runs before client_ exists, which works because it is static and touches no
    // member.
    RoomServiceLink(online::Endpoint endpoint, kit::Executor executor)
        : client_(std::move(endpoint), std::move(executor), Callbacks()) {}

    void Connect(std::string token, bool autoJoinLobby) override { client_.Connect(std::move(token), autoJoinLobby); }
    void Disconnect() override { client_.Disconnect(); }
    State CurrentState() const override { return client_.CurrentState(); }
    void SetNickname(std::string nickname) override { client_.SetNickname(std::move(nickname)); }
    std::string Nickname() const override { return client_.Nickname(); }
    void SetPlayerProperties(const online::PropertyTable& changes) override { client_.SetPlayerProperties(changes); }
    online::PropertyTable PlayerProperties() const override { return client_.PlayerProperties(); }
    void CreateRoom(const std::string& name, const online::RoomOptions& options) override {
        client_.CreateRoom(name, options);
    }
    void JoinRoom(const std::string& name) override { client_.JoinRoom(name); }
    void JoinOrCreateRoom(const std::string& name, const online::RoomOptions& options) override {
        client_.JoinOrCreateRoom(name, options);
    }
    bool LeaveRoom() override { return client_.LeaveRoom(); }
    bool SetRoomProperties(const online::PropertyTable& table) override { return client_.SetRoomProperties(table); }
    bool CloseRoom() override { return client_.CloseRoom(); }
    void Ping() override { client_.Ping(); }
    std::optional<online::RoomState> Room() const override { return client_.Room(); }
    std::vector<online::RoomListing> RoomList() const override { return client_.RoomList(); }

private:
    /// The callbacks run on the executor (the main thread) and find the instance when they run.
    static online::RoomClient::Events Callbacks() {
        // Wraps a raise that takes no arguments; events with arguments spell out the same lookup
        // themselves. The inner lambda holds its own copy of `raise`, as it outlives this
        // function. Looking up the instance at call time, instead of capturing a pointer, means a
        // callback that arrives when there is no instance is dropped.
        auto with = [](auto raise) {
            return [raise] {
                if (RealtimeClient* client = RealtimeClient::Instance()) raise(client->Events());
            };
        };
        online::RoomClient::Events events;
        events.connected = with([](RealtimeEvents& e) { e.connected.Raise(); });
        events.disconnected = [](const std::string& reason) {
            if (RealtimeClient* client = RealtimeClient::Instance()) client->Events().disconnected.Raise(reason);
        };
        events.customAuthenticationFailed = [](const std::string& message) {
            if (RealtimeClient* client = RealtimeClient::Instance())
                client->Events().customAuthenticationFailed.Raise(message);
        };
        events.joinedRoom = with([](RealtimeEvents& e) { e.joinedRoom.Raise(); });
        events.joinFailed = [](int code, const std::string& message) {
            if (RealtimeClient* client = RealtimeClient::Instance()) client->Events().joinFailed.Raise(code, message);
        };
        events.createFailed = [](int code, const std::string& message) {
            if (RealtimeClient* client = RealtimeClient::Instance()) client->Events().createFailed.Raise(code, message);
        };
        events.roomChanged = with([](RealtimeEvents& e) { e.roomChanged.Raise(); });
        // A pong raises no event; it only replaces the value that PingMs() reads.
        events.pong = [](std::int64_t milliseconds) {
            if (RealtimeClient* client = RealtimeClient::Instance()) client->ReportPong(milliseconds);
        };
        return events;
    }

    online::RoomClient client_;
};

} // namespace

// The pointer stays owned by the instance, and SetService destroys the service it replaces, so
// fetch it again for each use instead of storing it.
RealtimeService* RealtimeClient::Current() {
    RealtimeClient* client = Instance();
    return client ? client->service_.get() : nullptr;
}

RealtimeService::State RealtimeClient::State() {
    RealtimeService* service = Current();
    return service ? service->CurrentState() : RealtimeService::State::Disconnected;
}

bool RealtimeClient::IsMasterClient() {
    RealtimeService* service = Current();
    if (!service) return false;
    // Room() returns an optional, so being in no room also gives false here.
    const auto room = service->Room();
    return room && room->IsMaster();
}

std::int64_t RealtimeClient::PingMs() {
    RealtimeClient* client = Instance();
    // Nothing resets the stored value on a disconnect or a change of service, so it can describe
    // an earlier connection; check State() when that matters.
    return client ? client->pingMs_ : 0;
}

// Despite its name this neither connects nor installs anything. The caller passes the result to
// SetService and then calls Connect on it.
std::unique_ptr<RealtimeService> RealtimeClient::Connecting(online::Endpoint endpoint, kit::Executor executor) {
    return std::make_unique<RoomServiceLink>(std::move(endpoint), std::move(executor));
}

void RealtimeClient::Update() {
    // Time counts only in the lobby, while joining and in a room. The counter is kept across a
    // disconnect, so the first ping after reconnecting may come sooner than a full interval.
    if (!service_ || service_->CurrentState() == RealtimeService::State::Disconnected ||
        service_->CurrentState() == RealtimeService::State::Connecting)
        return;
    sincePing_ += GetWorld().Clock().deltaTime;
    if (sincePing_ < pingInterval) return;
    // Starting again from zero drops the overshoot, so a long frame causes one ping and not a
    // burst. With frames of 0.3 s and an interval of 1, pings are 1.2 s apart.
    sincePing_ = 0;
    service_->Ping();
}

const char* StateName(RealtimeService::State state) {
    switch (state) {
    case RealtimeService::State::Disconnected:
        return "Disconnected";
    case RealtimeService::State::Connecting:
        return "Connecting";
    // Connected means in the lobby and in no room, as in InLobby(), hence a text that differs from
    // the enumerator. Changing these texts changes what logs and analytics receive.
    case RealtimeService::State::Connected:
        return "JoinedLobby";
    case RealtimeService::State::Joining:
        return "Joining";
    case RealtimeService::State::Joined:
        return "Joined";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "Unknown";
}

} // namespace client
