/*
 * Fetches the remote configuration and publishes it as a typed record. Start waits for the
 * dependency check, hands the defaults to the service and begins a refresh; the refresh fetches,
 * then queues activation and parsing on the main-thread queue. A record is published only once
 * every key has been read, so a failure keeps the previous one. AuthCheck combines the record with
 * the player's data to decide on access.
 */
#include "client/backend/remote_config_store.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/game_region.h"
#include "client/foundation/dictionary_conversions.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"

#include <algorithm>
#include <map>
#include <utility>

namespace client {

namespace {
std::string ErrorText(std::exception_ptr error) {
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
} // namespace

engine::Task<bool> RemoteConfigDependencyCheck::Wait() {
    // The first call starts the check and later calls share its task, so a negative answer also
    // stands for good.
    if (!task_.Valid()) task_ = Check(sdk_);
    return task_;
}

std::optional<bool> RemoteConfigDependencyCheck::Passes() const {
    // No answer yet while the check runs, and none if it was cancelled; Result() is read only
    // after a normal end.
    if (!task_.Done() || task_.Failed()) return std::nullopt;
    return task_.Result();
}

engine::Task<bool> RemoteConfigDependencyCheck::Check(std::shared_ptr<RemoteConfigSdk> sdk) {
    try {
        // The region must be saved first, because ApplyRemoteConfigValues throws without one.
        co_await TaskExtensions::WaitUntil([] { return GameRegion::LoadFromPreferences().has_value(); });
        const std::string status = sdk ? sdk->CheckAndFixDependencies() : "unavailable";
        if (status == "available") co_return true;
        engine::Logger::Error("Could not resolve all remote configuration dependencies: " + status);
    } catch (const engine::TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Logger::Error(std::string("The remote configuration check failed: ") + error.what());
    }
    co_return false;
}

bool RemoteConfigStore::InstanceInitialized() {
    return Instance() && Instance()->Initialized();
}

template <class T>
void RemoteConfigStore::LogExns(const engine::Task<T>& task) {
    // The callback may run after the store is destroyed, so it goes through a handle instead of
    // `this`. It only observes the task: whoever awaits it still receives the error.
    engine::Handle<RemoteConfigStore> self(this);
    task.OnDone([task, self] {
        if (!task.Failed() || task.Cancelled()) return;
        const std::string text = ErrorText(task.Error());
        engine::Logger::Error("Remote configuration: " + text);
        if (auto* store = self.Get()) store->lastError_ = text;
    });
}

void RemoteConfigStore::Start() {
    LogExns(StartAsync());
}

engine::Task<bool> RemoteConfigStore::DependencyCheck() {
    if (auto* check = RemoteConfigDependencyCheck::Instance()) return check->Wait();
    if (!ownCheck_.Valid()) ownCheck_ = RemoteConfigDependencyCheck::Check(sdk_);
    return ownCheck_;
}

engine::Task<> RemoteConfigStore::StartAsync() {
    if (co_await DependencyCheck()) OnRemoteConfigAvailable();
}

void RemoteConfigStore::OnRemoteConfigAvailable() {
    std::map<std::string, std::string> defaults;
    for (auto& [key, text] : DictionaryConversions::ToJsonTextDictionary(defaults_)) defaults[key] = std::move(text);
    // Defaults go in before the refresh so that keys the server does not send already have their
    // fallback when the record is built.
    sdk_->SetDefaults(std::move(defaults));
    TaskExtensions::DontWaitForCompletion(Refresh(false));
}

engine::Task<> RemoteConfigStore::Refresh(bool evenIfAlreadyRefreshing) {
    // The caller returns at once without waiting for the running fetch; passing true starts
    // another fetch regardless.
    if (fetchInProgress_ && !evenIfAlreadyRefreshing) co_return;
    fetchInProgress_ = true;
    try {
        co_await RefreshInner();
    } catch (...) {
        // Without this reset one failed fetch would make every later Refresh(false) return early.
        fetchInProgress_ = false;
        throw;
    }
    fetchInProgress_ = false;
}

engine::Task<> RemoteConfigStore::RefreshInner() {
    if (!co_await DependencyCheck()) co_return;
    engine::Task<> fetch = sdk_->FetchAsync(0);
    LogExns(fetch);
    co_await fetch;
    engine::Handle<RemoteConfigStore> self(this);
    // Refresh therefore completes once this work is queued, not once it has run; callers that need
    // the new record must wait for it separately. Activation comes first since GetValue reads only
    // activated values, and the last error is cleared only if applying did not throw.
    MainThreadTaskQueue::EnqueueTask([self]() -> engine::Task<> {
        if (auto* store = self.Get()) {
            store->sdk_->Activate();
            store->ApplyRemoteConfigValues();
            store->lastError_.reset();
        }
        return engine::Task<>::FromError(nullptr);
    });
}

void RemoteConfigStore::ApplyRemoteConfigValues() {
    // Each run fills a fresh record and swaps it in at the end. If one key's text cannot be read,
    // the exception leaves lastFetched_ as it was.
    auto data = std::make_shared<RemoteConfigData>();
    const auto region = GameRegion::LoadFromPreferences();
    if (!region) throw std::logic_error("The remote configuration is applied before a region was saved");
    const auto& keys = DictionaryConversions::Keys<RemoteConfigData>();
    for (const auto& key : keys) ParseFieldRegionedOrNot(*data, key, sdk_->GetValue(key), *region);
    for (const auto& key : sdk_->Keys()) {
        const bool known = std::find(keys.begin(), keys.end(), key) != keys.end();
        // Unknown keys are only logged, so the server may carry keys this record lacks.
        if (!known) engine::Logger::Warn("The remote configuration key " + key + " is not part of the record");
    }
    lastFetched_ = std::move(data);
}

bool AuthCheck::Passes() {
    // The initialized test must come first, as GetData() is dereferenced right after it. Until a
    // record is applied, or while it does not open the game to everyone, only the player's
    // viewAsAdmin flag grants access.
    if (RemoteConfigStore::InstanceInitialized() && RemoteConfigStore::Instance()->GetData()->anyoneCanPlay)
        return true;
    return BackendSingleton::InstanceInitialized() && BackendSingleton::Instance()->GetPlayerData().viewAsAdmin;
}

} // namespace client
