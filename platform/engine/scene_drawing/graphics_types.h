#pragma once

namespace engine {

/// Registers the scene's drawing components (meshes, cameras, virtual cameras, lines, particles, shadows) so
/// that templates and scenes can name them. Safe to call more than once.
void RegisterGraphicsTypes();

} // namespace engine
