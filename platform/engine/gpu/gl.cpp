/*
 * Wraps raw OpenGL ES calls for the owning handles and for error checks, all acting on the calling
 * thread's current context.
 */
#include "platform/engine/gpu/gl.h"

#include "platform/kit/log.h"

#include <stdexcept>

namespace engine {

void ThrowOnGlError(std::string_view what) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    // The GL may hold several error flags and each call clears one, so the rest are drained lest a
    // later check blame them on other work.
    while (glGetError() != GL_NO_ERROR) {
    }
    throw std::runtime_error(kit::Format("GL error {0} in {1}", static_cast<int>(error), what));
}

namespace gl {
// GlName needs a function taking one name, whereas most GL deletes take a count and an array.
void DeleteBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
void DeleteVertexArray(GLuint name) {
    glDeleteVertexArrays(1, &name);
}
void DeleteTexture(GLuint name) {
    glDeleteTextures(1, &name);
}
void DeleteFramebuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}
void DeleteRenderbuffer(GLuint name) {
    glDeleteRenderbuffers(1, &name);
}
void DeleteProgram(GLuint name) {
    glDeleteProgram(name);
}
} // namespace gl

GlBuffer NewGlBuffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return GlBuffer(name);
}

GlVertexArray NewGlVertexArray() {
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return GlVertexArray(name);
}

void FloatAttribute(GLuint location, int components, std::size_t stride, std::size_t offset) {
    // For a vec2 followed by a vec4, the second attribute has 4 components, stride 24 and offset
    // 8.
    glEnableVertexAttribArray(location);
    // GL takes the attribute's byte offset into the bound buffer in the place of a pointer.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset)); // NOLINT(performance-no-int-to-ptr)
}

} // namespace engine
