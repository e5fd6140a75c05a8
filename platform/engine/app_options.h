#pragma once

#include "platform/engine/app.h"

#include <CLI/CLI.hpp>

namespace engine {

/// Adds the options every windowed program shares: --profile DIR, --platform desktop|phone, --width,
/// --height and --frames.
inline void AddAppOptions(CLI::App& cli, AppOptions& options) {
    cli.add_option("--profile", options.profile, "Folder for the player's files");
    cli.add_option_function<std::string>(
           "--platform", [&options](const std::string& platform) { options.phone = platform == "phone"; },
           "desktop, or phone to let the mouse act as a finger")
        ->check(CLI::IsMember({"desktop", "phone"}));
    // A size given here is kept as given; without one the window fits the screen.
    cli.add_option_function<int>(
           "--width", [&options](int width) { options.window.width = width, options.window.fitScreen = false; },
           "Window width in points")
        ->check(CLI::Range(64, 16384));
    cli.add_option_function<int>(
           "--height", [&options](int height) { options.window.height = height, options.window.fitScreen = false; },
           "Window height in points")
        ->check(CLI::Range(64, 16384));
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
}

} // namespace engine
