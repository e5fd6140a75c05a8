#pragma once

#include <filesystem>

namespace client {

/// Registers the application flow's own components and state behaviours by name, the menu framework's among them.
/// Safe to call more than once.
void RegisterFlowComponents();

/// Registers every component and state behaviour that the menu scene and its navigation graph name: the flow's,
/// and those of the progression, social and service screens above it. Defined by the top layer of the client
/// (`client/services/services_types.cpp`), which sees them all. Safe to call more than once.
void RegisterFlowTypes();

/// Registers the menus' animator controllers from the authored content folder `contentFolder`: the navigation
/// graph as "menu_navigation" and each file of menu/animators by its name without the extension.
void RegisterMenuAnimators(const std::filesystem::path& contentFolder);

} // namespace client
