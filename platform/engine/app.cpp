/*
 * Takes a game from its options to a running window. `RunGame` opens the window and the sound,
 * lets `setup` fill the world, and hands both to `RunLoop`, which paces the frames until the world
 * asks to quit or the frame count is reached. An exception from any of these steps ends in a
 * printed line and exit code 1.
 */
#include "platform/engine/app.h"

#include "platform/engine/audio/audio_device.h"
#include "platform/engine/frame_renderer.h"
#include "platform/engine/platform/crash_reports.h"
#include "platform/engine/platform/device_id.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/platform/profile.h"
#include "platform/engine/world.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace engine {

Environment DesktopEnvironment(const AppOptions& options) {
    // The argument of `value_or` is evaluated first, so `DefaultFolder` is called even when a
    // profile was given.
    const Profile profile(options.profile.value_or(Profile::DefaultFolder()));
    Environment environment;
    environment.isPhone = options.phone;
    environment.preferences = std::make_shared<Preferences>(profile.File("preferences.json"));
    environment.deviceId = LoadOrCreateDeviceId(profile.File("device_id"));
    environment.crashReports = std::make_shared<CrashReports>(profile.File("crashes"));
    environment.crashReports->Install();
    return environment;
}

void RunLoop(World& world, Window& window, FrameRenderer* renderer, int frames) {
    world.SetRenderer(renderer);
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Quitting is checked before each frame, so a world that has already asked to quit runs none.
    for (int frame = 0; !world.QuitRequested() && (frames == 0 || frame < frames); ++frame) {
        window.PumpEvents(world);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = static_cast<double>(now - last) / frequency;
        last = now;
        // After a stall of 2 s the world advances by 0.25 s and the rest is dropped, since `last`
        // has already moved on.
        world.RunFrame(static_cast<float>(std::clamp(seconds, 0.0, 0.25)));
        if (renderer) window.SwapBuffers();
        if (const int rate = world.Clock().targetFrameRate; rate > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            // At a target rate of 50 a frame has 20 ms; if 5 ms are spent, about 15 ms are slept.
            // `SDL_Delay` takes whole milliseconds, so shorter waits are skipped.
            const double wait = 1.0 / rate - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    // The world outlives the window that `RunGame` opens, so it is left without a renderer.
    world.SetRenderer(nullptr);
}

int RunGame(const AppOptions& options, World& world,
            const std::function<FrameRenderer*(World& world, Window& window)>& setup) {
    try {
        Window window(options.window);
        AudioDevice::Get().Open();
        FrameRenderer* renderer = setup(world, window);
        RunLoop(world, window, renderer, options.frames);
        AudioDevice::Get().Close();
        return 0;
    } catch (const NoDisplayError& error) {
        std::fprintf(stderr, "No display to open the window on: the game needs one to be played (%s)\n", error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}

} // namespace engine
