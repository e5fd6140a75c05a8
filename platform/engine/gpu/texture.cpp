/*
 * Creates, fills and binds 2D textures. Both constructors check their input and then share
 * Allocate, which creates the GL name, sets up level 0 and the sampling state; Update later
 * replaces part of level 0. Allocate and Update bind to whichever texture unit is active and leave
 * that binding in place.
 */
#include "platform/engine/gpu/texture.h"

#include "platform/kit/log.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::vector<std::uint8_t> Premultiplied(const Image& image) {
    std::vector<std::uint8_t> pixels(image.Data(), image.Data() + static_cast<std::size_t>(image.Width()) *
                                                                      static_cast<std::size_t>(image.Height()) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        // Adding 127 rounds to the nearest value: a channel of 100 at alpha 2 becomes (200 + 127)
        // / 255 = 1, where plain division would give 0.
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
    return pixels;
}

GLint MinFilter(TextureFilter filter) {
    switch (filter) {
    case TextureFilter::Nearest:
        return GL_NEAREST;
    case TextureFilter::Linear:
        return GL_LINEAR;
    case TextureFilter::LinearMipmaps:
        return GL_LINEAR_MIPMAP_LINEAR;
    }
    return GL_LINEAR;
}

} // namespace

Texture::Texture(const Image& image, const TextureOptions& options) : size_(image.Width(), image.Height()) {
    if (image.Empty()) throw std::invalid_argument("Cannot make a texture of an empty image");
    // GL copies the bytes during the upload, so this buffer need only live until Allocate returns.
    const std::vector<std::uint8_t> pixels = Premultiplied(image);
    Allocate(options, pixels.data());
}

Texture::Texture(int width, int height, TextureFormat format, const TextureOptions& options)
    : size_(width, height), format_(format) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(kit::Format("Bad texture size {0} x {1}", width, height));
    Allocate(options, nullptr);
}

void Texture::Allocate(const TextureOptions& options, const std::uint8_t* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    name_ = GlTexture(name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed. With the default alignment of 4, GL would take a Coverage row 3
    // pixels wide to fill 4 bytes and read the following rows from the wrong place.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format_ == TextureFormat::Rgba)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_.x, size_.y, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    mipmaps_ = options.filter == TextureFilter::LinearMipmaps;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(options.filter));
    // Magnification has no mipmap modes, so LinearMipmaps becomes GL_LINEAR here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    options.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Without pixels there is nothing to reduce yet; Update builds the smaller levels once it has
    // filled a region.
    if (mipmaps_ && pixels != nullptr) glGenerateMipmap(GL_TEXTURE_2D);
    ThrowOnGlError("creating a texture");
}

void Texture::Update(int x, int y, int width, int height, const std::uint8_t* pixels) {
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > size_.x || y + height > size_.y)
        throw std::out_of_range(
            kit::Format("Texture region {0},{1} {2} x {3} outside {4} x {5}", x, y, width, height, size_.x, size_.y));
    glBindTexture(GL_TEXTURE_2D, name_.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum layout = format_ == TextureFormat::Rgba ? GL_RGBA : GL_RED;
    // The bytes go up unchanged: unlike the image constructor, nothing here premultiplies, so
    // callers must pass Rgba colour already premultiplied.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, layout, GL_UNSIGNED_BYTE, pixels);
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, name_.Get());
}

} // namespace engine
