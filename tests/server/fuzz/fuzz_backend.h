#pragma once

#include "server/backend/backend.h"
#include "tests/server/small_catalogue.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace fuzzing {

/// The fuzz backend's clock in milliseconds: still unless a target moves it.
inline std::int64_t& FuzzNow() {
    static std::int64_t now = 1'800'000'000'000;
    return now;
}

/// A backend over a fresh data folder, with the tests' small catalogue, in memory where the system has one, so that
/// its writes cost little. The folder stays for the life of the process; the fuzzer ends it.
inline server::Backend& FuzzBackend() {
    static const std::unique_ptr<server::Backend> backend = [] {
        spdlog::set_level(spdlog::level::off);
        const std::filesystem::path shm = "/dev/shm";
        const auto root = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
        const auto folder = root / ("skirlane-fuzz-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        servertest::WriteSmallCatalogue(folder);
        return std::make_unique<server::Backend>(folder, [] { return FuzzNow(); });
    }();
    return *backend;
}

} // namespace fuzzing
