#pragma once

#include "platform/engine/gpu/gl.h"
#include "platform/engine/gpu/image.h"

#include <glm/vec2.hpp>

namespace engine {

enum class TextureFilter : std::uint8_t { Nearest, Linear, LinearMipmaps };
enum class TextureWrap : std::uint8_t { Clamp, Repeat };

struct TextureOptions {
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
};

/// Pixel layout of a texture on the GPU: colour with premultiplied alpha, or one coverage channel (glyphs).
enum class TextureFormat : std::uint8_t { Rgba, Coverage };

/// An image on the GPU. Colour textures hold premultiplied alpha, which is what every shader here blends with,
/// so that filtered edges of icons and glyphs carry no dark fringe. Needs a current GL context.
class Texture {
public:
    /// Uploads `image`, premultiplying its alpha.
    explicit Texture(const Image& image, const TextureOptions& options = {});
    /// An uninitialised `width` x `height` texture, to be filled with `Update` or drawn into.
    Texture(int width, int height, TextureFormat format, const TextureOptions& options = {});

    /// Replaces a region with tightly packed rows (four bytes a pixel for Rgba, one for Coverage), top row first.
    void Update(int x, int y, int width, int height, const std::uint8_t* pixels);

    GLuint Name() const { return name_.Get(); }
    glm::ivec2 Size() const { return size_; }
    TextureFormat Format() const { return format_; }
    void Bind(int unit) const;

private:
    void Allocate(const TextureOptions& options, const std::uint8_t* pixels);

    GlTexture name_;
    glm::ivec2 size_{};
    TextureFormat format_ = TextureFormat::Rgba;
    bool mipmaps_ = false;
};

} // namespace engine
