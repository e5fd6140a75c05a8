#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AddressOpener;
class CrashReports;
class Preferences;

/// What the world takes from its surroundings; tests replace any of it.
struct Environment {
    using TimePoint = std::chrono::system_clock::time_point;

    /// The current UTC time.
    std::function<TimePoint()> utcNow = [] { return std::chrono::system_clock::now(); };
    /// The local zone's offset from UTC at a given time.
    std::function<std::chrono::minutes(TimePoint)> zoneOffset = LocalZoneOffset;
    /// Whether the game runs on a phone: then the mouse acts as a finger.
    bool isPhone = false;
    /// Seed of the world's random generator; 0 draws one from the device.
    std::uint64_t seed = 0;
    /// Opens web and mail addresses; null uses the desktop's opener.
    std::shared_ptr<AddressOpener> addressOpener;
    /// The player's preferences; null keeps them in memory only.
    std::shared_ptr<Preferences> preferences;
    /// The crash reports of earlier runs; null when none are kept.
    std::shared_ptr<CrashReports> crashReports;
    /// The device's id (see `LoadOrCreateDeviceId`); tests give a fixed one.
    std::string deviceId = "00000000000000000000000000000000";

    static std::chrono::minutes LocalZoneOffset(TimePoint time);
};

} // namespace engine
