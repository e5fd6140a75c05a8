/*
 * Keeps named values in a small vector searched linearly by name. The setters find or append an
 * entry through Slot, the typed getters go through Find and check the kind, and Lookup layers one
 * set over another.
 */
#include "platform/engine/gpu/material_inputs.h"

#include <algorithm>

namespace engine {

// The reference points into `entries`, so it holds only until the next append; both setters use it
// at once.
MaterialInput& MaterialInputs::Slot(std::string_view name) {
    auto found = std::ranges::find(entries, name, &MaterialInput::name);
    if (found != entries.end()) return *found;
    return entries.emplace_back(MaterialInput{std::string(name)});
}

void MaterialInputs::SetFloat(std::string_view name, float value) {
    MaterialInput& input = Slot(name);
    input.kind = MaterialInputKind::Float;
    // Zeroing the other components keeps equality exact: a float set over an old colour compares
    // equal to one set afresh.
    input.value = glm::vec4(value, 0, 0, 0);
}

void MaterialInputs::SetColour(std::string_view name, glm::vec4 colour) {
    MaterialInput& input = Slot(name);
    input.kind = MaterialInputKind::Colour;
    input.value = colour;
}

const MaterialInput* MaterialInputs::Find(std::string_view name) const {
    auto found = std::ranges::find(entries, name, &MaterialInput::name);
    return found != entries.end() ? &*found : nullptr;
}

float MaterialInputs::Float(std::string_view name, float fallback) const {
    const MaterialInput* input = Find(name);
    return input != nullptr && input->kind == MaterialInputKind::Float ? input->value.x : fallback;
}

glm::vec4 MaterialInputs::Colour(std::string_view name, glm::vec4 fallback) const {
    const MaterialInput* input = Find(name);
    return input != nullptr && input->kind == MaterialInputKind::Colour ? input->value : fallback;
}

const MaterialInput* MaterialInputs::Lookup(std::string_view name, const MaterialInputs& over,
                                            const MaterialInputs& under) {
    // Only the name decides: an entry in `over` hides its namesake in `under` even when their
    // kinds differ.
    if (const MaterialInput* input = over.Find(name)) return input;
    return under.Find(name);
}

} // namespace engine
