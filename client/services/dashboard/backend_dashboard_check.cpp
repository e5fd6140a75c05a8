/*
 * Holds the dashboard's backend check open until the backend singleton is initialized and its
 * websocket is connected, then reports success.
 */
#include "client/services/dashboard/backend_dashboard_check.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/task_extensions.h"

namespace client {

namespace {

bool BackendUp() {
    // The order matters: the instance is asked for its socket only once it is initialized.
    return BackendSingleton::InstanceInitialized() && BackendSingleton::Instance()->WebsocketIsConnected();
}

} // namespace

engine::Task<ServiceTest::TestResult> BackendServiceTest::ServiceTestAsync() {
    if (!BackendUp()) co_await TaskExtensions::WaitUntil(BackendUp);
    co_return TestResult::Success;
}

} // namespace client
