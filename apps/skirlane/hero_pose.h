#pragma once

#include "platform/engine/app_options.h"

#include <filesystem>
#include <optional>
#include <string>

/// Opens the development stage that shows the model of `hero` ("tarvick") bare, in the menus' look, playing
/// its idle; gives the exit code. An unknown hero is one clear line and exit code 1.
int RunHeroPose(const engine::AppOptions& app, const std::string& hero,
                const std::optional<std::filesystem::path>& content);
