/*
 * Gives the game camera a function that asks SDL for the first display's orientation and falls
 * back on the proportions of the current OpenGL window. No answer is stored here, so each call
 * reads the state of that moment.
 */
#include "apps/skirlane/device_orientation.h"

#include "client/match/cameras/set_rotation_from_screen_orientation.h"

#include <SDL.h>

namespace {

client::ScreenOrientation WindowShape() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // With no current OpenGL window there is no shape to measure, so the answer is Unknown.
    if (window == nullptr) return client::ScreenOrientation::Unknown;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // A square window counts as landscape: 720x1280 gives Portrait, 800x800 gives LandscapeRight.
    return height > width ? client::ScreenOrientation::Portrait : client::ScreenOrientation::LandscapeRight;
}

client::ScreenOrientation DisplayOrientation() {
    switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_PORTRAIT:
        return client::ScreenOrientation::Portrait;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return client::ScreenOrientation::PortraitUpsideDown;
    case SDL_ORIENTATION_LANDSCAPE:
        return client::ScreenOrientation::LandscapeLeft;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        return client::ScreenOrientation::LandscapeRight;
    default:
        return WindowShape();
    }
}

} // namespace

void UseDeviceOrientation() {
    client::SetRotationFromScreenOrientation::orientationSource = DisplayOrientation;
}
