#pragma once

namespace engine {

class World;

/// Draws a frame. The world calls it once per frame at the drawing step, after the cameras have placed
/// themselves; without a renderer (tests, headless tools) the step does nothing.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    /// Draws the world's active and surviving scenes.
    virtual void Render(World& world) = 0;
};

} // namespace engine
