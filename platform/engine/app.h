#pragma once

#include "platform/engine/platform/environment.h"
#include "platform/engine/window.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class FrameRenderer;
class World;

/// What a game program takes from its command line besides its own options.
struct AppOptions {
    WindowOptions window;
    std::optional<std::filesystem::path> profile; ///< `--profile DIR`; else `Profile::DefaultFolder()`.
    bool phone = false;                           ///< `--platform phone`: the mouse acts as a finger.
    int frames = 0;                               ///< Stop after this many frames; 0 runs until quit.
};

/// The environment of a desktop game run: the platform from `options`, and the preferences, device id and
/// crash reports (installed for this run) kept in the profile folder (`--profile DIR` or the default), which
/// is made when missing.
Environment DesktopEnvironment(const AppOptions& options);

/// Runs `world` in `window` until it quits (or for `frames` frames): pumps events, runs a frame with the real
/// time that passed (at most a quarter second), lets `renderer` draw at the drawing step and shows the frame.
void RunLoop(World& world, Window& window, FrameRenderer* renderer, int frames = 0);

/// Opens the window, calls `setup` to fill the world and give the renderer, and runs the loop. Without a
/// display it prints one line saying so and gives 1; any other failure is printed and gives 1 too.
int RunGame(const AppOptions& options, World& world,
            const std::function<FrameRenderer*(World& world, Window& window)>& setup);

} // namespace engine
