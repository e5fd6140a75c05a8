#pragma once

#include "platform/kit/executor.h"
#include "platform/sdk/clock.h"
#include "platform/sdk/property_value.h"
#include "tests/kit/temp_folder.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::test {

using kittest::TempFolder;

/// A clock that stands still until the test moves it.
class FixedClock final : public Clock {
public:
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{9} + std::chrono::minutes{7};
    [[nodiscard]] std::chrono::system_clock::time_point Now() const override { return now; }
};

/// The main-thread queue of a test without a world: holds the SDK's callbacks until the test runs them, as the
/// game's queue would at its next frame. Converts to the executor that posts to it.
class FrameQueue {
public:
    operator kit::Executor() {
        return [this](std::function<void()> work) {
            std::scoped_lock lock(mutex_);
            posted_.push_back(std::move(work));
        };
    }
    /// Runs what was posted before this call, in posting order; gives how many ran.
    std::size_t RunPending() {
        std::vector<std::function<void()>> due;
        {
            std::scoped_lock lock(mutex_);
            due.swap(posted_);
        }
        for (auto& work : due) work();
        return due.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

/// A property's value; an empty text when it is missing, which no expectation takes for a value.
inline PropertyValue PropertyOf(const PropertyMap& properties, std::string_view key) {
    const auto found = properties.find(key);
    return found != properties.end() ? found->second : PropertyValue{};
}

using kittest::ReadText;
using kittest::WriteText;

/// Every line of a JSON-lines file, parsed; a line that is not JSON fails the parse.
inline std::vector<boost::json::object> ReadRecords(const std::filesystem::path& path) {
    std::vector<boost::json::object> records;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) records.push_back(boost::json::parse(line).as_object());
    return records;
}

} // namespace sdk::test
