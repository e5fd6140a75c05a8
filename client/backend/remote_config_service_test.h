#pragma once

#include "client/backend/remote_config_store.h"
#include "client/foundation/service_test.h"

namespace client {

/// The dashboard's test of the remote configuration: passes once the store on its own object has applied a
/// record. The dashboard's time limit is its only bound.
class RemoteConfigServiceTest : public ServiceTest {
public:
    BOOST_DESCRIBE_CLASS(RemoteConfigServiceTest, (ServiceTest), (), (), ())

    engine::Task<TestResult> ServiceTestAsync() override;

protected:
    void OnCreate() override { remoteConfig = GetObject().GetComponent<RemoteConfigStore>(); }

private:
    engine::Handle<RemoteConfigStore> remoteConfig;
};

} // namespace client
