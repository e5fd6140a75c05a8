#pragma once

#include <glm/vec2.hpp>

#include <string>

struct SDL_Window;

namespace engine {

struct GlContextOptions {
    int width = 64;  ///< Pixels.
    int height = 64; ///< Pixels.
    bool visible = false;
    std::string title = "Skirlane";
};

/// A window with a current OpenGL ES 3.0 context, for tests and tools that draw without the engine's frame
/// loop. Without a display (no DISPLAY or WAYLAND_DISPLAY) and without a chosen SDL video driver it uses SDL's
/// offscreen driver, which Mesa's software renderer serves through EGL. Draw into a render texture and read
/// it back; the window's own buffer need not be kept by the offscreen driver.
class GlContext {
public:
    /// Throws std::runtime_error with SDL's reason when no window or no ES 3.0 context can be made.
    explicit GlContext(const GlContextOptions& options = {});
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* Window() const { return window_; }
    glm::ivec2 DrawableSize() const;
    void SwapBuffers();
    /// "OpenGL ES 3.2 Mesa ... | llvmpipe ...": the version and renderer strings, for logs.
    std::string Description() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace engine
