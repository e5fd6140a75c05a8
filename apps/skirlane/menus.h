#pragma once

#include "platform/engine/app.h"

#include <filesystem>
#include <optional>
#include <string>

/// What the menus path of the game is started with.
struct MenusOptions {
    std::optional<std::string> server; ///< `--server HOST[:PORT]`: the backend, configuration and regions.
    bool verbose = false;              ///< Keeps the log on in production builds.
    std::optional<std::filesystem::path> content;
    /// Where the authored menu templates are when the content folder lacks them.
    std::filesystem::path sourceContent;
    /// `--push-message JSON`: the push message the game was opened from.
    std::optional<std::string> pushMessage;
    /// A "skirlane://" link the game was opened with (a referral, say).
    std::optional<std::string> link;
    /// `--rewards-tester`: the rewards screen with made-up gains opens over the lobby a few seconds in.
    bool rewardsTester = false;
};

/// Opens the game's menus in a window: loading, lobby, rooms and the matches they start. Gives the exit code.
int RunMenus(const engine::AppOptions& app, const MenusOptions& options);
