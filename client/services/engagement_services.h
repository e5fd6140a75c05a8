#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace engine {
class World;
}

namespace client {

/// Adds the run's engagement services to `world`, next to the menu services (call after those): log, ability-use
/// and crash-report forwarding, pause on the window's focus, the developer console switch, the diagnostic displays
/// of every match scene (whose run-wide frame rate goes with each game's end), and push messages read
/// from `launchArguments`, with the opened party invitation handed to the backend. Survives scene loads.
void InstallEngagementServices(engine::World& world, const std::filesystem::path& profileFolder,
                               std::span<const std::string> launchArguments);

} // namespace client
