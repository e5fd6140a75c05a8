#pragma once

#include "platform/engine/gpu/image.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace client {

/// Sets the mouse cursor's picture while its object lives: `cursorTexture` (an SVG file under the content folder,
/// drawn `pixels` square) with its point at `hotSpot`. The system draws it in `Auto` mode; in `ForceSoftware` mode
/// (the default) the system cursor is hidden and the match overlay draws the picture itself.
class SetCursorTexture : public engine::Component {
public:
    enum class CursorMode : std::int32_t { Auto = 0, ForceSoftware = 1 };

    std::string cursorTexture;
    CursorMode cursorMode = CursorMode::ForceSoftware;
    glm::vec2 hotSpot{0.0f}; ///< Pixels from the picture's top-left corner.
    int pixels = 32;
    BOOST_DESCRIBE_CLASS(SetCursorTexture, (), (cursorTexture, cursorMode, hotSpot, pixels), (), ())

    /// The cursor the game draws itself, or null when none is set in software.
    static const SetCursorTexture* Software();
    [[nodiscard]] const engine::Image& Picture() const { return picture_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Image picture_;
    bool applied_ = false;
};

BOOST_DESCRIBE_ENUM(SetCursorTexture::CursorMode, Auto, ForceSoftware)

/// Registers the component above for the scene templates.
void RegisterSetCursorTexture();

} // namespace client
