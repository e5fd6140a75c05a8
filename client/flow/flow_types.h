#pragma once

#include <filesystem>

namespace client {

/// Registers the application flow's components and state behaviours by name (the menu framework's and the
/// progression and social screens' too), for the menu scene and its navigation graph. Safe to call more than once.
void RegisterFlowTypes();

/// Registers the menus' animator controllers from the authored content folder `contentFolder`: the navigation
/// graph as "menu_navigation" and each file of menu/animators by its name without the extension.
void RegisterMenuAnimators(const std::filesystem::path& contentFolder);

} // namespace client
