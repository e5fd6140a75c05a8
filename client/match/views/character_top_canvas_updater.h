#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <string>

namespace client {

/// The overlay above one hero: its name, colour, and whether it is kept on screen. The hero's view fills it every
/// frame; the match overlay draws it (nameplate and health bar) at the hero's head while it is shown.
class CharacterTopCanvasUpdater : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(CharacterTopCanvasUpdater, (), (), (), ())

    void UpdateName(std::string text) { name_ = std::move(text); }
    void UpdateColor(glm::vec4 colour) { colour_ = colour; }
    /// Keeps the overlay inside the viewport when its hero walks off screen, shrinking and fading it with the distance.
    void ClampToScreen() { clamped_ = true; }
    /// Lets the overlay follow its hero off screen.
    void ResetPosition() { clamped_ = false; }
    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] glm::vec4 Color() const { return colour_; }
    [[nodiscard]] bool Clamped() const { return clamped_; }
    [[nodiscard]] bool Shown() const { return shown_; }

private:
    std::string name_;
    glm::vec4 colour_{1.0f};
    bool clamped_ = false;
    bool shown_ = false;
};

} // namespace client
