/*
 * Compiles and links a GLSL program from two source strings and sets its uniforms by name. The
 * constructor either leaves a linked program or throws with the driver's log. Each `Set` finds its
 * slot through the `Location` cache and then writes to whichever program is current, so `Use` must
 * come first.
 */
#include "platform/engine/gpu/shader.h"

#include "platform/kit/log.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and terminated even when the driver reports a
    // length of 0.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns a shader object that the caller must delete; on failure it deletes the object itself
// before throwing.
GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // The length is passed explicitly because a string_view need not end in a null character.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The log has to be read before the shader is deleted.
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(kit::Format("Shader {0} ({1}) does not compile: {2}", name,
                                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
}

} // namespace

Shader::Shader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex stage is still a bare handle here, so it would leak if the fragment stage
        // threw.
        glDeleteShader(vertex);
        throw;
    }
    program_ = GlProgram(glCreateProgram());
    glAttachShader(program_.Get(), vertex);
    glAttachShader(program_.Get(), fragment);
    glLinkProgram(program_.Get());
    // GL keeps attached shaders until the program lets go of them, so both can be deleted here,
    // ahead of the status check, which covers the throwing path too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_.Get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        throw std::runtime_error(kit::Format("Shader {0} does not link: {1}", name, InfoLog(program_.Get(), true)));
}

void Shader::Use() const {
    glUseProgram(program_.Get());
}

// A name the program lacks gives -1, which is cached like any other location and which glUniform
// calls silently ignore.
GLint Shader::Location(std::string_view uniform) {
    auto found = locations_.find(uniform);
    if (found != locations_.end()) return found->second;
    // The GL call needs a null-terminated name, so a string is made only on the first lookup.
    const std::string key(uniform);
    const GLint location = glGetUniformLocation(program_.Get(), key.c_str());
    locations_.emplace(key, location);
    return location;
}

void Shader::Set(std::string_view uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void Shader::Set(std::string_view uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void Shader::Set(std::string_view uniform, const glm::vec2& value) {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void Shader::Set(std::string_view uniform, const glm::vec3& value) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void Shader::Set(std::string_view uniform, const glm::vec4& value) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
// GL_FALSE means no transposing: glm already stores matrices column by column, as GL expects.
void Shader::Set(std::string_view uniform, const glm::mat3& value) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::Set(std::string_view uniform, const glm::mat4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace engine
