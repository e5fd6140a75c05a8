/*
 * Keeps one backend connection going from the frame loop. Update starts UpdateAsync when the
 * previous step has finished; UpdateAsync builds the connection through TryToLoginAndLoad if there
 * is none yet, and otherwise steps it. Address, port and key must be set before the first attempt
 * with a known host, since the connection is built then and kept. What the connection reports
 * comes back through the handlers made in Relays.
 */
#include "client/backend/backend_singleton.h"

#include "client/backend/backend_analytics.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/build_identity.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"

namespace client {

// Every program with a backend answers the analytics hub below it through the seam.
[[maybe_unused]] const bool AnalyticsPlayerInstalled = (InstallAnalyticsPlayer(), true);

// The first successful call fixes the id; changing deviceIdSource or deviceIdOverride afterwards
// has no effect. An undefined source throws before anything is cached, so a later call with a
// valid source still works.
std::string BackendSingleton::DeviceId() {
    if (cachedDeviceId_) return *cachedDeviceId_;
    switch (deviceIdSource) {
    case DeviceIdSource::Custom:
        cachedDeviceId_ = deviceIdOverride;
        break;
    case DeviceIdSource::Random:
        cachedDeviceId_ = RandomDeviceId();
        break;
    case DeviceIdSource::Real:
        cachedDeviceId_ = GetWorld().Env().deviceId;
        break;
    default:
        throw std::invalid_argument(
            kit::Format("Unhandled DeviceIdSource {0}", static_cast<std::int32_t>(deviceIdSource)));
    }
    return *cachedDeviceId_;
}

std::string BackendSingleton::RandomDeviceId() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("A random device id needs a running world");
    std::string id;
    for (int i = 0; i < 12; ++i) id += static_cast<char>('0' + world->GetRandom().Range(0, 10));
    return id;
}

// In production mode the result is empty until the remote configuration store is initialized.
// TryToLoginAndLoad then gives up without building anything, and a later frame asks again.
std::optional<std::string> BackendSingleton::GetIPAddress() const {
    if (!useProduction) return ipAddress;
    if (RemoteConfigStore::InstanceInitialized()) return RemoteConfigStore::Instance()->GetData()->backendServerIp;
    return std::nullopt;
}

std::int32_t BackendSingleton::GetPort() const {
    if (useCustomPort) return port;
    return UseSSL() ? 22222 : 7350;
}

bool BackendSingleton::InstanceInitialized() {
    BackendSingleton* instance = Instance();
    return instance && instance->Initialized();
}

BackendConnection& BackendSingleton::Connection() const {
    if (!connection_) throw std::logic_error("The backend connection has not been built");
    return *connection_;
}

// The lambdas keep a plain this pointer, so they are valid only while this object lives. Each
// passes its arguments on unchanged and does nothing when its list has no subscribers.
BackendConnection::Handlers BackendSingleton::Relays() {
    BackendConnection::Handlers relays;
    relays.friendsUpdated = [this] {
        if (friendsUpdated.HasSubscribers()) friendsUpdated.Raise();
    };
    relays.friendsStatusUpdated = [this] {
        if (friendsStatusUpdated.HasSubscribers()) friendsStatusUpdated.Raise();
    };
    relays.partyInviteReceived = [this](const std::optional<std::string>& party,
                                        const std::optional<std::string>& sender) {
        if (partyInviteReceived.HasSubscribers()) partyInviteReceived.Raise(party, sender);
    };
    relays.partyInviteRejected = [this](const std::optional<std::string>& party,
                                        const std::optional<std::string>& invitee) {
        if (partyInviteRejected.HasSubscribers()) partyInviteRejected.Raise(party, invitee);
    };
    relays.partyUpdated = [this] {
        if (partyUpdated.HasSubscribers()) partyUpdated.Raise();
    };
    relays.youChangedParties = [this](const std::optional<std::string>& from, const std::optional<std::string>& to) {
        if (youChangedParties.HasSubscribers()) youChangedParties.Raise(from, to);
    };
    relays.partyMemberJoined = [this](const std::string& member) {
        if (partyMemberJoined.HasSubscribers()) partyMemberJoined.Raise(member);
    };
    relays.partyMemberLeft = [this](const std::string& member) {
        if (partyMemberLeft.HasSubscribers()) partyMemberLeft.Raise(member);
    };
    relays.partyChanged = [this] {
        if (partyChanged.HasSubscribers()) partyChanged.Raise();
    };
    relays.matchmakingStarted = [this](const std::optional<std::string>& ticket) {
        if (matchmakingStarted.HasSubscribers()) matchmakingStarted.Raise(ticket);
    };
    relays.matchmakingSucceeded = [this](const std::optional<std::string>& match, std::int32_t team,
                                         std::int32_t players) {
        if (matchmakingSucceeded.HasSubscribers()) matchmakingSucceeded.Raise(match, team, players);
    };
    relays.matchmakingCanceled = [this] {
        if (matchmakingCanceled.HasSubscribers()) matchmakingCanceled.Raise();
    };
    relays.inventoryChanged = [this](const Inventory& inventory) {
        if (inventoryChanged.HasSubscribers()) inventoryChanged.Raise(inventory);
    };
    relays.onMessageReceived = [this](const std::string& sender, const std::string& content,
                                      BackendConnection::Clock::time_point time) {
        if (onMessageReceived.HasSubscribers()) onMessageReceived.Raise(sender, content, time);
    };
    return relays;
}

engine::Task<bool> BackendSingleton::TryToLoginAndLoad() {
    const std::optional<std::string> host = GetIPAddress();
    if (!host) co_return false;
    if (!connection_) {
        // A hook that the caller has set stays. The default looks the limit up at each call, so a
        // configuration that arrives after the connection is built still counts.
        if (!surroundings.matchmakingMaxTime)
            surroundings.matchmakingMaxTime = [] {
                return RemoteConfigStore::InstanceInitialized()
                           ? RemoteConfigStore::Instance()->GetData()->matchmakingMaxTime
                           : RemoteConfigData().matchmakingMaxTime;
            };
        // Built once and kept after a failed login, so later attempts reuse it. The device id goes
        // in as a function and is resolved only when the connection asks for it.
        connection_ = std::make_unique<BackendConnection>(
            *host, GetPort(), UseSSL(), [this] { return DeviceId(); }, nullptr, nullptr, serverKey, Relays(),
            surroundings);
    }
    co_return co_await connection_->TryToLoginAndLoad();
}

engine::Task<> BackendSingleton::UpdateAsync() {
    if (!connection_ && !co_await TryToLoginAndLoad()) co_return;
    // Taken before the step, so that only a step that both began and ended without a login waits.
    // The wait is part of the task: while it lasts, Update sees an unfinished step and starts no
    // other, which at 60 frames a second and the default of one second skips about 60 frames.
    const bool wasInitialized = connection_->Initialized();
    co_await connection_->Update();
    // A login that keeps failing (the server down, a wrong key) is tried again a second later, not every frame.
    if (!wasInitialized && !connection_->Initialized()) co_await engine::DelayRealtime(loginRetrySeconds);
}

void BackendSingleton::Update() {
    // InstanceInitialized must be tested first, because GetPlayerData throws without a connection.
    // Once the backend is ready the administrator flag decides in development builds too, unless
    // keepLogOn is set.
    const bool logOn = InstanceInitialized() ? GetPlayerData().viewAsAdmin : !BuildInfo::IsProdBuild();
    engine::Logger::SetEnabled(keepLogOn || logOn);
    // Before the first frame the task is not valid, which lets the first step start.
    if (currentUpdate_.Valid() && !currentUpdate_.Done()) return;
    currentUpdate_ = UpdateAsync();
    TaskExtensions::DontWaitForCompletion(currentUpdate_);
}

void BackendSingleton::OnDestroy() {
    PersistentSingleton::OnDestroy();
    // The connection is disposed of but not released: a step still suspended in UpdateAsync reads
    // connection_ when it resumes and needs it non-null.
    if (connection_) connection_->Dispose();
}

} // namespace client
