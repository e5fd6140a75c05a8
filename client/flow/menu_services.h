#pragma once

#include "client/backend/backend_settings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
}
namespace sdk {
class AnalyticsSdk;
}

namespace client {

/// What the menus need to know of the program that shows them.
struct MenuServicesOptions {
    BackendSettings settings;
    /// Keeps the log on in production builds too (the command line's --verbose, tools and tests).
    bool keepLogOn = false;
    /// The analytics hub's SDK; none runs without analytics.
    std::shared_ptr<sdk::AnalyticsSdk> analytics;
};

/// Builds the run's long-lived services in `world` (main-thread queue, analytics hub, backend, remote
/// configuration, realtime client and its keepers) and connects them: the navigation driver's facts, the
/// backend's questions about matchmaking and the menus. Survives scene loads. Call once, before the menu scene
/// loads.
void InstallMenuServices(engine::World& world, const MenuServicesOptions& options);

} // namespace client
