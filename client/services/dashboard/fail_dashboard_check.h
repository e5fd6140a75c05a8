#pragma once

#include "client/foundation/dashboard_check.h"

namespace client {

/// A test that never completes: the dashboard gives up on it after its time limit, so a round that holds it
/// always fails there. It checks that failures are reported.
class FailServiceTest : public ServiceTest {
public:
    BOOST_DESCRIBE_CLASS(FailServiceTest, (ServiceTest), (), (), ())

    engine::Task<TestResult> ServiceTestAsync() override;
};

} // namespace client
