/*
 * Opens an SDL window and makes an OpenGES context for it, undoing each step in reverse when a
 * later one fails or the object is destroyed.
 */
#include "platform/engine/gpu/gl_context.h"

#include "platform/engine/gpu/gl.h"
#include "platform/kit/log.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void InitVideo() {
    // The hint must be set before the video subsystem starts, as that is when SDL picks its
    // driver. A driver named in the environment is left alone.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(kit::Format("No video for an OpenGL ES 3.0 context: {0}", SDL_GetError()));
}

} // namespace

GlContext::GlContext(const GlContextOptions& options) {
    InitVideo();
    // SDL reads these attributes while creating the window and context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                               options.height, flags);
    if (window_ == nullptr) {
        // The message is copied before cleaning up, since further SDL calls may overwrite it.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(kit::Format("No window for an OpenGL ES 3.0 context: {0}", reason));
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        const std::string reason = SDL_GetError();
        // A constructor that throws never reaches its destructor, so the window and the video
        // subsystem are released by hand.
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(kit::Format("No OpenGL ES 3.0 context: {0}", reason));
    }
}

GlContext::~GlContext() {
    // The context goes before its window, and both before the video subsystem.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlContext::DrawableSize() const {
    glm::ivec2 size{};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void GlContext::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

std::string GlContext::Description() const {
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        // glGetString gives null on failure, such as with no current context, and a std::string
        // must not be built from that.
        return std::string(value != nullptr ? value : "?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

} // namespace engine
