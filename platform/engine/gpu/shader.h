#pragma once

#include "platform/engine/gpu/gl.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// A linked GLSL ES 3.00 program. Vertex attributes are bound by `layout(location = N)` in the sources;
/// uniforms are set by name, and a name the program does not use is ignored (the compiler may drop it).
class Shader {
public:
    /// Throws std::runtime_error with `name` and the compiler's log when a stage fails to compile or link.
    Shader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

    void Use() const;
    void Set(std::string_view uniform, int value);
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, const glm::vec2& value);
    void Set(std::string_view uniform, const glm::vec3& value);
    void Set(std::string_view uniform, const glm::vec4& value);
    void Set(std::string_view uniform, const glm::mat3& value);
    void Set(std::string_view uniform, const glm::mat4& value);

private:
    GLint Location(std::string_view uniform);

    /// Looks names up without making a string of them: uniforms are set many times a frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    GlProgram program_;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

} // namespace engine
