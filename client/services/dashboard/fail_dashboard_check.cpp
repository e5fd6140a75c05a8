/*
 * Suspends from frame to frame in an endless loop, so the game keeps running while the test never
 * yields a result.
 */
#include "client/services/dashboard/fail_dashboard_check.h"

#include "platform/engine/tasks/awaitables.h"

namespace client {

engine::Task<ServiceTest::TestResult> FailServiceTest::ServiceTestAsync() {
    while (true) co_await engine::NextFrame();
}

} // namespace client
