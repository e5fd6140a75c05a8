#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

class World;

/// Raised when the program finds no display to open its window on.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Skirlane";
    int width = 1280; ///< Screen points; the drawable size in pixels may be larger.
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    /// Shrinks a window larger than the screen's usable area to fit inside it, keeping its shape; a size
    /// asked for on the command line is kept as asked.
    bool fitScreen = true;
};

/// The window size for `wanted` on a screen whose usable area is `usable` (both in points): `wanted` when it
/// fits, else the largest size of the same shape inside `usable`.
glm::ivec2 FitInside(glm::ivec2 wanted, glm::ivec2 usable);

/// The game's window with its OpenGL ES 3.0 context, current on the main thread. It also turns the window
/// system's events into input events, focus and quit for a world. Runs under Xvfb and with
/// SDL_VIDEODRIVER=offscreen.
class Window {
public:
    /// Opens the window; throws `NoDisplayError` without a display (a video driver that draws nowhere counts as
    /// none unless SDL_VIDEODRIVER asked for it) and `std::runtime_error` on other failures.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    /// The OpenGL context (an SDL_GLContext).
    void* Context() const { return context_; }
    /// The drawable size in pixels.
    glm::ivec2 SizeInPixels() const;
    /// Shows or hides the mouse cursor over the window; does nothing without a window.
    static void SetCursorVisible(bool visible);
    /// Gives the mouse cursor over the window the picture of `size` pixels at `rgba` (four bytes a pixel, rows from
    /// the top), its point at `hotSpot` (pixels from the picture's top-left corner); null pixels or an empty size
    /// give back the system's cursor. Does nothing without a window.
    static void SetCursorImage(const std::uint8_t* rgba, glm::ivec2 size, glm::ivec2 hotSpot);
    /// Shows the frame just drawn.
    void SwapBuffers();
    /// Hands pending window events to `world`: input (positions in pixels from the bottom-left corner), focus
    /// changes and the request to quit.
    void PumpEvents(World& world);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace engine
