#pragma once

#include "client/match/match_scene.h"
#include "platform/engine/app.h"

#include <filesystem>
#include <optional>

/// Plays one offline match in a window: the stand-in arena (or the baked content in `content`, once it is
/// there), replays kept in the profile folder. Gives the program's exit code.
int RunLocalMatch(const engine::AppOptions& app, const client::LocalMatchOptions& match,
                  const std::optional<std::filesystem::path>& content);
