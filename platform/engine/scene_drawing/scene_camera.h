#pragma once

#include "platform/engine/gpu/camera.h"
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene_drawing/render_fields.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace engine {

class World;

/// A camera of the scene: it looks along its object's forward axis and draws the layers in `cullingMask`.
/// Cameras draw in order of `depth`, lowest first; those with a texture size draw into their own render
/// texture (a card, a demo clip, a mirror) before the cameras that draw to the screen.
class SceneCamera : public Component {
public:
    Projection projection = Projection::Perspective;
    float fovY = 40;               ///< Degrees, vertical; perspective only.
    float orthographicHeight = 10; ///< Metres from the bottom of the view to the top; orthographic only.
    float nearPlane = 0.1f;        ///< Metres.
    float farPlane = 200;          ///< Metres.
    int depth = 0;
    bool clear = true; ///< Fills the target with `clearColour` first; otherwise clears depth only.
    glm::vec4 clearColour{0.55f, 0.72f, 0.86f, 1};
    int cullingMask = -1; ///< Bit n set: objects on layer n are drawn.
    int textureWidth = 0; ///< Pixels of the own render texture; 0 draws to the screen.
    int textureHeight = 0;
    int samples = 4; ///< Multisampling of the own render texture.
    /// A screen narrower than this shape (width over height) sees the width that this shape would see, and more
    /// height: a scene laid out with a canvas that keeps its reference area on the screen stays in step with it.
    /// 0 keeps the vertical field at every shape.
    float fitAspect = 0;

    /// The renderer's camera as this component stands now.
    Camera View() const;
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }
    bool DrawsToTexture() const { return textureWidth > 0 && textureHeight > 0; }
    /// The ray through a pixel (from the top left, y downward) of a viewport `viewportSize` pixels large.
    Ray ScreenToWorldRay(glm::vec2 screen, glm::vec2 viewportSize) const;
    /// The pixel and depth (0 near to 1 far) of a world point, or nothing behind the camera.
    std::optional<glm::vec3> WorldToScreen(const glm::vec3& world, glm::vec2 viewportSize) const;
    /// The own render texture, made (or remade at a new size) on first use; null when drawing to the screen.
    /// Needs a current GL context.
    RenderTexture* Target();

    /// The screen camera drawn first (lowest depth): the one the world is seen through, or null.
    static SceneCamera* Main(const World& world);

    BOOST_DESCRIBE_CLASS(SceneCamera, (),
                         (projection, fovY, orthographicHeight, nearPlane, farPlane, depth, clear, clearColour,
                          cullingMask, textureWidth, textureHeight, samples, fitAspect),
                         (), ())

private:
    std::unique_ptr<RenderTexture> target_;
};

} // namespace engine
