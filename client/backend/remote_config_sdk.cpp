/*
 * Keeps three value tables behind one mutex: defaults, last fetched and active. FetchAsync fills
 * only the fetched table, Activate copies it to the active one, and GetValue looks in the active
 * table before the defaults, so a fetch stays invisible until activated.
 */
#include "client/backend/remote_config_sdk.h"

#include "client/backend/json_text.h"
#include "platform/engine/tasks/task_source.h"

#include <boost/json/serialize.hpp>

#include <set>
#include <stdexcept>

namespace client {

void RemoteConfigSdk::SetDefaults(std::map<std::string, std::string> defaults) {
    std::scoped_lock lock(mutex_);
    defaults_ = std::move(defaults);
}

engine::Task<> RemoteConfigSdk::FetchAsync(int cacheAgeSeconds) {
    static_cast<void>(cacheAgeSeconds);
    // Turns the fetcher's callback into something the coroutine can await; the callback keeps its
    // own copy of the source.
    engine::TaskSource<online::Result<std::string>> source;
    fetcher_([source](online::Result<std::string> result) mutable { source.SetResult(std::move(result)); });
    online::Result<std::string> result = co_await source.GetTask();
    if (!result.value) throw std::runtime_error("Fetching the remote configuration failed: " + result.error);
    std::map<std::string, std::string> values;
    try {
        for (const auto& [key, value] : ReadJsonObject(*result.value))
            values[std::string(key)] =
                value.is_string() ? std::string(value.as_string()) : boost::json::serialize(value);
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(std::string("The remote configuration is unreadable: ") + error.what());
    }
    // Locked only after the await, as a std::mutex must be released by the thread that took it.
    // Any failure above leaves the earlier fetched values in place.
    std::scoped_lock lock(mutex_);
    fetched_ = std::move(values);
}

void RemoteConfigSdk::Activate() {
    std::scoped_lock lock(mutex_);
    // Replaces the whole table, so a key gone from the latest fetch falls back to its default.
    // Copying keeps fetched_ intact for a repeated call.
    active_ = fetched_;
}

std::string RemoteConfigSdk::GetValue(const std::string& key) const {
    std::scoped_lock lock(mutex_);
    if (auto found = active_.find(key); found != active_.end()) return found->second;
    if (auto found = defaults_.find(key); found != defaults_.end()) return found->second;
    return "";
}

std::vector<std::string> RemoteConfigSdk::Keys() const {
    std::scoped_lock lock(mutex_);
    std::set<std::string> keys;
    for (const auto& [key, value] : defaults_) keys.insert(key);
    for (const auto& [key, value] : active_) keys.insert(key);
    return {keys.begin(), keys.end()};
}

} // namespace client
