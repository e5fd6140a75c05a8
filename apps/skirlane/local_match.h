#pragma once

#include "client/modes/match_scene.h"
#include "platform/engine/app.h"

#include <filesystem>
#include <optional>

/// The baked content of `content` (else the asset database's own folder), loaded into the asset database; none,
/// with the reason on stderr, when it is missing or cannot be loaded.
std::optional<client::PracticeArena> LoadBakedArena(const std::optional<std::filesystem::path>& content);

/// Runs `world` in a window until it closes, drawn by the scene renderer with the match's overlay, the interface
/// (its templates from `templates`) and the cursor above it; the match runners are shut down afterwards. Gives
/// the program's exit code.
int RunWithMatchRenderer(const engine::AppOptions& app, engine::World& world, const std::filesystem::path& templates);

/// Plays one offline match in a window on the baked content, replays kept in the profile folder. Gives the
/// program's exit code.
int RunLocalMatch(const engine::AppOptions& app, const client::LocalMatchOptions& match,
                  const std::optional<std::filesystem::path>& content);
