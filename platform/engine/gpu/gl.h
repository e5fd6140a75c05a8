#pragma once

// The one place that names the OpenGL ES 3.0 header, so that a later loader can take its place.
#include <GLES3/gl3.h>

#include <cstddef>
#include <string_view>

namespace engine {

/// Throws std::runtime_error naming `what` and the GL error code when the GL has recorded an error since the
/// last call; clears the error flag either way.
void ThrowOnGlError(std::string_view what);

/// Owns one GL object name and deletes it with `Delete` when destroyed; movable, not copyable.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : name_(name) {}
    ~GlName() { Reset(); }
    GlName(GlName&& other) noexcept : name_(other.Release()) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            Reset();
            name_ = other.Release();
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint Get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    GLuint Release() {
        const GLuint name = name_;
        name_ = 0;
        return name;
    }
    void Reset() {
        if (name_ != 0) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace gl {
void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteRenderbuffer(GLuint name);
void DeleteProgram(GLuint name);
} // namespace gl

using GlBuffer = GlName<gl::DeleteBuffer>;
using GlVertexArray = GlName<gl::DeleteVertexArray>;
using GlTexture = GlName<gl::DeleteTexture>;
using GlFramebuffer = GlName<gl::DeleteFramebuffer>;
using GlRenderbuffer = GlName<gl::DeleteRenderbuffer>;
using GlProgram = GlName<gl::DeleteProgram>;

/// A fresh buffer name, owned.
GlBuffer NewGlBuffer();
/// A fresh vertex array name, owned.
GlVertexArray NewGlVertexArray();

/// Feeds attribute `location` of the bound vertex array from the bound array buffer: `components` floats found
/// `offset` bytes into each vertex of `stride` bytes.
void FloatAttribute(GLuint location, int components, std::size_t stride, std::size_t offset);

} // namespace engine
