#pragma once

namespace engine {

/// Registers the engine's own component classes (Animator, SoundSource) so that data may name them. Safe to
/// call more than once.
void RegisterEngineComponents();

} // namespace engine
