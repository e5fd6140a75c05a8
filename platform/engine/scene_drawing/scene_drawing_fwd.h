#pragma once

/// The drawing components for headers that name them only by pointer or reference.
namespace engine {
class LineRenderer;
class MeshRenderer;
class ParticleEmitter;
class SceneCamera;
class VirtualCamera;
} // namespace engine
