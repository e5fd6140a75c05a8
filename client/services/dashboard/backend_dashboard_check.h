#pragma once

#include "client/foundation/dashboard_check.h"

namespace client {

/// The dashboard's test of the game backend: passes once the backend is logged in and loaded and its socket is
/// connected now (a socket that dropped after login does not pass). The dashboard's time limit is its only bound.
class BackendServiceTest : public ServiceTest {
public:
    BOOST_DESCRIBE_CLASS(BackendServiceTest, (ServiceTest), (), (), ())

    engine::Task<TestResult> ServiceTestAsync() override;
};

} // namespace client
