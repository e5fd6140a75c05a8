#pragma once

#include "platform/engine/gpu/gl.h"
#include "platform/engine/gpu/image.h"
#include "platform/engine/gpu/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct RenderTextureOptions {
    int samples = 0; ///< Multisampling (0 for none, typically 4): smooth edges at some fill cost.
    bool depth = true;
};

/// A texture to draw into: bind it, draw the 3D view or a card or a clip, then `Resolve` and use `Colour()`
/// like any texture, or read it back. Needs a current GL context.
class RenderTexture {
public:
    /// Throws std::runtime_error when the GL cannot make the framebuffer complete.
    RenderTexture(int width, int height, const RenderTextureOptions& options = {});

    /// Makes this the target of drawing and sets the viewport to all of it.
    void Bind() const;
    /// Makes the window's own buffer the target again.
    static void BindWindow(glm::ivec2 windowSize);
    /// Copies the multisampled drawing into the colour texture; does nothing without multisampling.
    void Resolve() const;
    /// Resolves and reads the pixels back, top row first.
    Image ReadPixels() const;

    const Texture& Colour() const { return colour_; }
    glm::ivec2 Size() const { return colour_.Size(); }
    /// Texture coordinates of the whole picture for the canvas (left, top, right, bottom): GL stores it upside down.
    static glm::vec4 UvRect() { return {0, 1, 1, 0}; }

private:
    Texture colour_;
    GlFramebuffer resolved_;
    GlFramebuffer multisampled_;
    GlRenderbuffer multisampledColour_;
    GlRenderbuffer depth_;
    int samples_ = 0;
};

/// Reads `size` pixels at the origin of the current read framebuffer, top row first.
Image ReadFramebufferPixels(glm::ivec2 size);

} // namespace engine
