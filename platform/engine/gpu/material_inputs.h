#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class MaterialInputKind : std::uint8_t { Float, Colour };

/// One named value a program reads: a float (held in `value.x`) or a colour.
struct MaterialInput {
    std::string name{};
    MaterialInputKind kind = MaterialInputKind::Float;
    glm::vec4 value{0.0f};

    bool operator==(const MaterialInput&) const = default;
};

/// A small set of named float and colour inputs of a material, read by the renderer's programs under the same
/// names (a spawn wall's "timeSinceShaderStart", a hero's "_DiffuseChx"). A draw's own set overrides the
/// material's name by name; a name that no program reads is kept and ignored.
class MaterialInputs {
public:
    /// Sets `name` to a float, replacing whatever it held.
    void SetFloat(std::string_view name, float value);
    /// Sets `name` to a colour, replacing whatever it held.
    void SetColour(std::string_view name, glm::vec4 colour);
    /// The input called `name`, or null.
    [[nodiscard]] const MaterialInput* Find(std::string_view name) const;
    /// The float `name` holds; `fallback` when it is missing or a colour.
    [[nodiscard]] float Float(std::string_view name, float fallback) const;
    /// The colour `name` holds; `fallback` when it is missing or a float.
    [[nodiscard]] glm::vec4 Colour(std::string_view name, glm::vec4 fallback) const;
    /// The input by name from `over` when it has one, else from `under`.
    static const MaterialInput* Lookup(std::string_view name, const MaterialInputs& over, const MaterialInputs& under);

    [[nodiscard]] bool Empty() const { return entries.empty(); }
    bool operator==(const MaterialInputs&) const = default;

    /// In the order first set; authored as {"entries": [{"name": ..., "kind": "Colour", "value": [...]}]}.
    std::vector<MaterialInput> entries{};

private:
    MaterialInput& Slot(std::string_view name);
};

} // namespace engine
