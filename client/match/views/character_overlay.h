#pragma once

#include "platform/engine/scene/component.h"

#include <glm/vec4.hpp>

#include <string>

namespace client {

/// The canvas over a hero's head (its nameplate and bars), as the hero's view (`CharacterManager`) drives it: the
/// match declares it, the modes' HUD implements it with the canvas it builds.
class CharacterOverlay : public engine::Component {
public:
    virtual void UpdateName(const std::string& name) = 0;
    /// Tints the overlay's rings and bars.
    virtual void UpdateColor(glm::vec4 colour) = 0;
    /// Places, scales and fades the overlay so that it stays on screen.
    virtual void ClampToScreen() = 0;
    /// Undoes the clamping: the overlay back over its hero at full size.
    virtual void ResetPosition() = 0;
};

} // namespace client
