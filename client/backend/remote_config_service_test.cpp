/*
 * Polls the store until it reports being initialized, then succeeds; a missing or destroyed store
 * just keeps it waiting.
 */
#include "client/backend/remote_config_service_test.h"

#include "platform/engine/tasks/awaitables.h"

namespace client {

engine::Task<ServiceTest::TestResult> RemoteConfigServiceTest::ServiceTestAsync() {
    co_await engine::WaitUntil([this] {
        const RemoteConfigStore* store = remoteConfig.Get();
        return store && store->Initialized();
    });
    co_return TestResult::Success;
}

} // namespace client
