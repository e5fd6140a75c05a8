#pragma once

#include "platform/engine/scene/scene_fwd.h"

#include <filesystem>
#include <string_view>
#include <utility>

namespace client {

/// Where the menus' screen and card templates are read from, for the parts of the menus that are built while
/// the game runs rather than authored into the menu scene. Set once at start-up. Main thread only.
class ScreenTemplates {
public:
    static void SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }
    /// Builds the template `file` under `parent` (null: a new root of the active scene) and activates it.
    /// Returns null, with an error logged, when the template cannot be built or no folder was set.
    static engine::Object* Instantiate(engine::World& world, std::string_view file, engine::Object* parent);
    /// `Instantiate` under the main canvas, or as a new root without one.
    static engine::Object* InstantiateOnCanvas(engine::World& world, std::string_view file);

private:
    static std::filesystem::path& Folder();
};

} // namespace client
