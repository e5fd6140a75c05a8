#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {
class Object;
}

namespace client {

/// The daily bonus on experience and medals: whether it runs at a moment, until when and with which multiplier,
/// or when it starts next. Only the window that starts on the moment's own UTC day counts.
struct XPBonusWindow {
    using TimePoint = std::chrono::system_clock::time_point;

    /// The remote definition, the JSON object of the remote key `xpBonusWindow`.
    struct Config {
        std::chrono::seconds dailyStartTimeUtc{0};
        std::chrono::seconds duration{0};
        float xpMultiplier = 0;
        bool showInLobby = false;

        /// Reads the JSON text; time spans are "[d.]hh:mm:ss[.fffffff]". Throws std::invalid_argument.
        static Config Parse(std::string_view text);
    };

    struct Active {
        TimePoint endsAtUtc;
        float multiplier = 0;
        friend bool operator==(const Active&, const Active&) = default;
    };
    struct NotActive {
        std::optional<TimePoint> startsAtUtc;
        friend bool operator==(const NotActive&, const NotActive&) = default;
    };
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };

    struct Status {
        std::variant<Active, NotActive, Unknown> value;

        /// The status at the UTC moment `time` for `config` (none: not active, without a start).
        static Status At(TimePoint time, const std::optional<Config>& config);
        /// Unknown while no remote configuration is applied; else the status now.
        static Status Current(TimePoint utcNow);

        bool IsActive() const { return std::holds_alternative<Active>(value); }
        /// The running bonus's multiplier, else 0.
        float Multiplier() const { return IsActive() ? std::get<Active>(value).multiplier : 0.0f; }
        friend bool operator==(const Status&, const Status&) = default;
    };
};

/// Lends the match rewards the bonus window as it stands on the world's clock, for as long as `holder` lives;
/// a window that the remote configuration states badly reads as no window.
void InstallBonusWindowSource(engine::Object& holder);

} // namespace client
