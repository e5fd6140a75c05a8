#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/tasks/task.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <string>

namespace client {

/// The base of the service dashboard's tests: one online service checked by `ServiceTestAsync`, which the
/// dashboard gives `maxTestTime` seconds.
class ServiceTest : public engine::Component {
public:
    enum class TestResult : std::int32_t {
        TestNotComplete = 0,
        Success = 1,
        Failure = 2,
        FailureTimeout = 3,
        FailureDependency = 4,
        FailureInvalid = 5
    };

    float maxTestTime = 30; ///< Seconds.
    std::string testName;   ///< Empty: the object's name.
    BOOST_DESCRIBE_CLASS(ServiceTest, (), (maxTestTime, testName), (), ())

    std::string GetTestName() const { return testName.empty() ? GetObject().Name() : testName; }
    float GetTimeout() const { return maxTestTime; }
    virtual engine::Task<TestResult> ServiceTestAsync() = 0;
};

} // namespace client
