#pragma once

#include "platform/engine/scene/component.h"

namespace engine {

class Renderer;

/// A component that puts something into the 3D view: each camera that sees the object's layer calls `Submit`
/// between the renderer's `Begin` and `End`.
class Drawable : public Component {
public:
    /// Submits this frame's draws; whatever it hands the renderer must live until the camera's `End`.
    virtual void Submit(Renderer& renderer) = 0;
};

} // namespace engine
