#pragma once

#include "client/backend/remote_config_data.h"
#include "client/backend/remote_config_sdk.h"
#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"

#include <memory>
#include <optional>
#include <string>

namespace client {

/// Decides once per run whether the remote-configuration service is usable, after a game region is saved
/// (per-region values need one). Everyone who asks shares the one check.
class RemoteConfigDependencyCheck : public PersistentSingleton<RemoteConfigDependencyCheck> {
public:
    explicit RemoteConfigDependencyCheck(std::shared_ptr<RemoteConfigSdk> sdk) : sdk_(std::move(sdk)) {}

    /// The shared check, started on the first call.
    engine::Task<bool> Wait();
    /// None while the check runs or before it started, else its answer.
    std::optional<bool> Passes() const;
    /// One run of the check against `sdk`.
    static engine::Task<bool> Check(std::shared_ptr<RemoteConfigSdk> sdk);

protected:
    void Start() override { static_cast<void>(Wait()); }

private:
    std::shared_ptr<RemoteConfigSdk> sdk_;
    engine::Task<bool> task_;
};

/// Owns the one parsed remote configuration of the run: hands the defaults to the service, fetches and
/// activates the newest values and publishes a whole new record, read for the saved region. Readers ask
/// `InstanceInitialized()` first.
class RemoteConfigStore : public PersistentSingleton<RemoteConfigStore> {
public:
    explicit RemoteConfigStore(std::shared_ptr<RemoteConfigSdk> sdk) : sdk_(std::move(sdk)) {}

    /// The store exists and a record has been applied.
    static bool InstanceInitialized();
    bool Initialized() const { return lastFetched_ != nullptr; }
    /// The applied record; null before the first apply.
    std::shared_ptr<const RemoteConfigData> GetData() const { return lastFetched_; }
    /// The full text of the last failed fetch or start; none after a successful apply.
    const std::optional<std::string>& LastError() const { return lastError_; }
    void Clear() { lastFetched_.reset(); }

    /// Fetches, activates and applies; returns at once while another refresh runs, unless
    /// `evenIfAlreadyRefreshing`.
    engine::Task<> Refresh(bool evenIfAlreadyRefreshing);
    /// Builds a record from the service's active values for the saved region and publishes it; throws when a
    /// value cannot be read, keeping the previous record.
    void ApplyRemoteConfigValues();
    /// Hands the defaults to the service and starts a refresh.
    void OnRemoteConfigAvailable();

protected:
    void Start() override;

private:
    engine::Task<bool> DependencyCheck();
    engine::Task<> StartAsync();
    engine::Task<> RefreshInner();
    template <class T>
    void LogExns(const engine::Task<T>& task);

    std::shared_ptr<RemoteConfigSdk> sdk_;
    RemoteConfigData defaults_;
    std::shared_ptr<const RemoteConfigData> lastFetched_;
    std::optional<std::string> lastError_;
    bool fetchInProgress_ = false;
    engine::Task<bool> ownCheck_;
};

/// The start-up access rule: anyone may play when the configuration says so, else administrators.
class AuthCheck {
public:
    static bool Passes();
};

} // namespace client
