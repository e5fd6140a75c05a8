#pragma once

#include "platform/engine/world.h"

#include <filesystem>
#include <span>
#include <string>

namespace client {

/// Installs what the progression and social screens need for the whole run, kept across scenes: the baked
/// progression catalogue (`catalogue.json` of the content folder), the deep-link wrapper opened from the
/// launch arguments (a "skirlane://" link), the queue of party invitations, the lobby chat's room, and the share sheet
/// that copies to the system clipboard. A missing catalogue is logged and leaves the menus without progression content.
void InstallMetaServices(engine::World& world, const std::filesystem::path& bakedContent,
                         const std::filesystem::path& profileFolder, std::span<const std::string> launchArguments);

} // namespace client
