/*
 * Keeps one program-wide record of which component's toon settings are in force. Enabling and
 * disabling raise its version, which the scene renderer compares with the one it last took.
 */
#include "platform/engine/scene_drawing/toon_shading.h"

namespace engine {

namespace {
struct InForce {
    const ToonShading* holder = nullptr;
    std::uint64_t version = 0;
};

InForce& State() {
    static InForce state;
    return state;
}
} // namespace

const ToonShaderManager* ToonShading::Current(std::uint64_t* version) {
    if (version != nullptr) *version = State().version;
    return State().holder != nullptr ? &State().holder->manager : nullptr;
}

void ToonShading::OnEnable() {
    State().holder = this;
    ++State().version;
}

void ToonShading::OnDisable() {
    // Disabling a component that a later one has replaced changes nothing.
    if (State().holder != this) return;
    State().holder = nullptr;
    ++State().version;
}

} // namespace engine
