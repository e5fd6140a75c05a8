#pragma once

#include "platform/engine/tasks/task.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

/// The two regions the game is served from, the player's saved region (preference "region") and the choice
/// of the nearest one by pinging one endpoint per region. Main thread; a world must run.
class GameRegion {
public:
    enum class Tag : std::int32_t { US = 0, SEA = 1 };
    static constexpr std::array<Tag, 2> Tags{Tag::US, Tag::SEA};

    struct NearestRegion {
        Tag region = Tag::US;
        /// Milliseconds.
        std::int64_t ping = 0;
    };

    /// The endpoint that measures a region's distance.
    struct Endpoint {
        std::string host = "127.0.0.1";
        int port = 7350;
    };

    static std::string_view TagName(Tag tag);
    /// The tag named exactly `name`, or none.
    static std::optional<Tag> TagFromName(std::string_view name);

    /// The saved region; none when the preference is missing or names no tag.
    static std::optional<Tag> LoadFromPreferences();
    static void SaveToPreferences(Tag region);
    static void DeleteFromPreferences();

    /// The endpoint settings of the regions (by default the local server).
    static Endpoint& EndpointOf(Tag tag);

    /// The first address of the region's endpoint host; a failed lookup is tried again every 100 ms.
    static engine::Task<std::string> RegionServerIP(Tag tag);
    /// One ping of the region's endpoint in milliseconds; 0 or less when nothing was measured.
    static engine::Task<std::int64_t> Ping(Tag tag);
    /// A positive ping of the region's endpoint, measured again every 500 ms until there is one.
    static engine::Task<std::int64_t> PingWithRetry(Tag tag);
    /// The region with the lowest ping; on equal times the earlier tag.
    static engine::Task<NearestRegion> PollNearest();
};

} // namespace client
