/*
 * Opens an SDL window with an OpenGL ES 3.0 context and turns SDL's event queue into calls on a
 * world. The constructor picks a size, sets the context attributes, then makes the window and the
 * context in that order; the destructor undoes this in reverse. `PumpEvents` first tells the world
 * the drawable size, then drains the queue, handing keys, text, pointers and wheel to the world's
 * input, and focus, pause and quit to the world itself. Finger ids and the custom cursor live in
 * function statics, so windows share them.
 */
#include "platform/engine/window.h"

#include "platform/engine/world.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

namespace engine {
namespace {

std::map<SDL_FingerID, int>& FingerIds() {
    static std::map<SDL_FingerID, int> ids;
    return ids;
}

// Gives a finger the lowest number no held finger uses, and the same number until it lifts. With 0
// and 2 held, a new finger finds 0 taken, then 1 free, and gets 1.
int FingerId(SDL_FingerID finger) {
    auto& ids = FingerIds();
    if (auto found = ids.find(finger); found != ids.end()) return found->second;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& entry : ids) taken = taken || entry.second == id;
        if (!taken) break;
    }
    ids[finger] = id;
    return id;
}

// Buttons other than these three give nothing, and `PumpEvents` then drops the event.
std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

/// Whether the video driver in use shows nothing on a screen although nobody asked for such a driver.
bool DrawsNowhereUnasked() {
    // SDL may fall back to a driver without a screen when no display is found, so the name alone
    // does not tell; it counts as wanted only when the environment variable holds that same name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return true;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || name != asked;
}

/// The size to open at: as asked, or fitted to the usable area of the first screen.
glm::ivec2 OpeningSize(const WindowOptions& options) {
    const glm::ivec2 wanted(options.width, options.height);
    SDL_Rect usable{};
    // With `fitScreen` off the screen is not even asked; if SDL cannot tell the usable area, the
    // wanted size stands.
    if (!options.fitScreen || SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    return FitInside(wanted, {usable.w, usable.h});
}

} // namespace

glm::ivec2 FitInside(glm::ivec2 wanted, glm::ivec2 usable) {
    if (wanted.x <= 0 || wanted.y <= 0 || usable.x <= 0 || usable.y <= 0) return wanted;
    if (wanted.x <= usable.x && wanted.y <= usable.y) return wanted;
    // The tighter axis sets the scale for both. For 1600x1200 wanted on 1200x600 the ratios are
    // 0.75 and 0.5, so 0.5 gives 800x600. The floor of 1 below keeps a very flat shape from losing
    // a side: 4000x1 on 1000x1000 scales to 1000x0.25, which becomes 1000x1.
    const double scale = std::min(static_cast<double>(usable.x) / wanted.x, static_cast<double>(usable.y) / wanted.y);
    return {std::max(1, static_cast<int>(wanted.x * scale)), std::max(1, static_cast<int>(wanted.y * scale))};
}

// A constructor that throws never gets its destructor run, so each failure below releases by hand
// what was made before it.
Window::Window(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoDisplayError(SDL_GetError());
    if (DrawsNowhereUnasked()) {
        // The name is copied before the subsystem shuts down, because it belongs to SDL's video
        // driver.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplayError("only the " + driver + " video driver, which shows nothing");
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const glm::ivec2 size = OpeningSize(options);
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window_) {
        // Copied first, as the clean-up calls may replace SDL's error text.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot open the window: " + error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot make an OpenGL ES 3.0 context: " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::SizeInPixels() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

void Window::SetCursorVisible(bool visible) {
    // A static method has no window to look at, so the state of the video subsystem stands in for
    // one.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::SetCursorImage(const std::uint8_t* rgba, glm::ivec2 size, glm::ivec2 hotSpot) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // The custom cursor now in use, or null for the system's. It has to outlive this call, since
    // SDL goes on showing it.
    static SDL_Cursor* current = nullptr;
    SDL_Cursor* next = nullptr;
    if (rgba != nullptr && size.x > 0 && size.y > 0) {
        // The surface only borrows the pixels; the cursor keeps its own copy.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), size.x, size.y, 32,
                                                                  size.x * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) return;
        // The last valid index is one less than the size: on a 32x32 picture a hot spot of (40,
        // -3) becomes (31, 0).
        const glm::ivec2 spot = glm::clamp(hotSpot, glm::ivec2(0), size - 1);
        next = SDL_CreateColorCursor(surface, spot.x, spot.y);
        SDL_FreeSurface(surface);
        // Returning here, as above when the surface fails, leaves the earlier cursor in place.
        if (next == nullptr) return;
    }
    // The new cursor is set before the old one is freed, so the one on show is not the one being
    // released.
    SDL_SetCursor(next != nullptr ? next : SDL_GetDefaultCursor());
    if (current != nullptr) SDL_FreeCursor(current);
    current = next;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

// Input is pushed for the world to work through later, but quit, focus and pause run component
// hooks at once, in the middle of the drain. A scene waiting to load may therefore be loaded
// before the remaining events are read.
void Window::PumpEvents(World& world) {
    Input& input = world.GetInput();
    const glm::ivec2 pixels = SizeInPixels();
    world.SetScreenSize(pixels);
    int pointsWide = 1;
    int pointsHigh = 1;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    // SDL reports the mouse in screen points, while the world works in pixels. A window 1280x720
    // points wide and high with a 2560x1440 drawable gives a scale of 2. The floor of 1 avoids
    // dividing by zero.
    const glm::vec2 scale(static_cast<float>(pixels.x) / static_cast<float>(std::max(1, pointsWide)),
                          static_cast<float>(pixels.y) / static_cast<float>(std::max(1, pointsHigh)));
    // Also flips y, as SDL counts from the top and the world from the bottom. With the numbers
    // above, point (100, 50) becomes (200, 1440 - 100) = (200, 1340).
    auto fromPoints = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scale.x,
                         static_cast<float>(pixels.y) - static_cast<float>(y) * scale.y);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            world.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            world.NotifyPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.NotifyPause(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.NotifyFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.NotifyFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) world.NotifyPause(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) world.NotifyPause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key gives one down and one up. The cast passes
            // SDL's keycode through by number, so the values of `Key` have to agree with SDL's.
            if (!event.key.repeat)
                input.Push(KeyEvent{static_cast<Key>(event.key.keysym.sym), event.type == SDL_KEYDOWN});
            break;
        case SDL_TEXTINPUT:
            input.Push(TextEvent{event.text.text});
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report a finger as a mouse; those copies are skipped here and below,
            // because the finger events already deliver the touch.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.Push(MouseMoveEvent{fromPoints(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (auto button = ButtonOf(event.button.button))
                input.Push(MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN,
                                            fromPoints(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEWHEEL:
            input.Push(WheelEvent{glm::vec2(event.wheel.preciseX, event.wheel.preciseY)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window, so they scale straight to pixels:
            // y 0.25 from the top of 1440 pixels gives 1080 from the bottom.
            const glm::vec2 position(event.tfinger.x * static_cast<float>(pixels.x),
                                     (1.0f - event.tfinger.y) * static_cast<float>(pixels.y));
            const int id = FingerId(event.tfinger.fingerId);
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            // The id is looked up before it is forgotten, so the end of the touch carries the same
            // number as its start, and the next finger may reuse it.
            if (phase == TouchPhase::Ended) FingerIds().erase(event.tfinger.fingerId);
            input.Push(TouchEvent{id, phase, position});
            break;
        }
        default:
            break;
        }
    }
}

} // namespace engine
