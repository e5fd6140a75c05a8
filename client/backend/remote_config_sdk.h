#pragma once

#include "platform/engine/tasks/task.h"
#include "platform/online/result.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// The remote-configuration service as the game sees it: defaults, a fetch of the newest values from the
/// server's configuration, their activation and the value text of each key. Fetched values take effect only
/// once activated; a key without a fetched value gives its default text.
class RemoteConfigSdk {
public:
    /// Fetches the configuration text (a JSON object from key to value text); the answer may come on any
    /// thread.
    using Fetcher = std::function<void(std::function<void(online::Result<std::string>)>)>;

    explicit RemoteConfigSdk(Fetcher fetcher) : fetcher_(std::move(fetcher)) {}

    /// "available" when the service can be used.
    std::string CheckAndFixDependencies() const { return fetcher_ ? "available" : "unavailable"; }
    void SetDefaults(std::map<std::string, std::string> defaults);
    /// Fetches the newest values; fails with std::runtime_error when the fetch fails or gives no object of
    /// texts. A cache age of zero always fetches.
    engine::Task<> FetchAsync(int cacheAgeSeconds);
    /// Makes the last fetched values the active ones.
    void Activate();
    /// The key's active value text, else its default text, else the empty text.
    std::string GetValue(const std::string& key) const;
    /// Every key with a default or an active value.
    std::vector<std::string> Keys() const;

private:
    Fetcher fetcher_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
};

} // namespace client
