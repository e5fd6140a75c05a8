#include "client/backend/remote_config_dashboard_check.h"

#include "platform/engine/tasks/awaitables.h"

#include <stdexcept>

namespace client {

void RemoteConfigServiceTest::OnCreate() {
    RemoteConfigStore* own = GetObject().GetComponent<RemoteConfigStore>();
    remoteConfig = own ? own : RemoteConfigStore::Instance();
}

engine::Task<ServiceTest::TestResult> RemoteConfigServiceTest::ServiceTestAsync() {
    RemoteConfigStore* store = remoteConfig.Get();
    if (!store) throw std::runtime_error("There is no remote configuration store");
    // A record applied earlier proves nothing about the service now: each run fetches again and waits for the
    // record that fetch applies.
    const std::shared_ptr<const RemoteConfigData> before = store->GetData();
    co_await store->Refresh(true);
    co_await engine::WaitUntil([this, before] { return !remoteConfig || remoteConfig->GetData() != before; });
    if (!remoteConfig) throw std::runtime_error("The remote configuration store is gone");
    co_return TestResult::Success;
}

} // namespace client
