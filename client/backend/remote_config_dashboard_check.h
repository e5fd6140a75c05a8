#pragma once

#include "client/backend/remote_config_store.h"
#include "client/foundation/dashboard_check.h"

namespace client {

/// The dashboard's test of the remote configuration: fetches afresh through the store on its own object (else the
/// run's store) and passes once that fetch has applied a record; a failed fetch ends it with its error. The
/// dashboard's time limit is its only bound.
class RemoteConfigServiceTest : public ServiceTest {
public:
    BOOST_DESCRIBE_CLASS(RemoteConfigServiceTest, (ServiceTest), (), (), ())

    engine::Task<TestResult> ServiceTestAsync() override;

protected:
    void OnCreate() override;

private:
    engine::Handle<RemoteConfigStore> remoteConfig;
};

} // namespace client
