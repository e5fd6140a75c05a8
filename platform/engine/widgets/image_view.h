#pragma once

#include "platform/engine/scene/handle.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>

#include <memory>
#include <string>

namespace engine {

class Texture;

enum class ImageKind : std::uint8_t {
    Simple,    ///< The whole picture, kept in proportion when `keepProportions`.
    NineSlice, ///< Corners of `insets` texture pixels kept, the rest stretched.
    Radial,    ///< The part `fill` of a turn, clockwise from `fillStart` degrees (0 at the top).
};
BOOST_DESCRIBE_ENUM(ImageKind, Simple, NineSlice, Radial)

/// A picture (PNG or SVG under the asset folder, or a texture given by code) tinted by `colour`; without one
/// it is a plain shape of `colour`, rounded by `cornerRadius`. Lets pointers through by default.
class ImageView : public Widget {
public:
    ImageView() { blocksPointers = false; }

    std::string source;
    glm::vec4 colour{1.0f};
    ImageKind kind = ImageKind::Simple;
    glm::vec4 insets{0.0f}; ///< Left, top, right, bottom, texture pixels.
    float sliceScale = 1;   ///< Reference units a texture pixel of the slices takes.
    float fill = 1;         ///< 0 to 1.
    float fillStart = 0;    ///< Degrees.
    bool clockwise = true;
    bool keepProportions = true;
    float cornerRadius = 0; ///< Reference units; rounds plain shapes and masks radial fills (-1: a circle).
    float rotation = 0;     ///< Degrees clockwise.
    /// The part of `source` shown: left, top, right, bottom in picture widths and heights. Past 0 to 1 the
    /// picture tiles, so moving the rectangle scrolls a pattern.
    glm::vec4 uvRect{0, 0, 1, 1};

    /// Shows `texture` (with `uv`: left, top, right, bottom) instead of `source`.
    void SetTexture(std::shared_ptr<const Texture> texture, glm::vec4 uv = {0, 0, 1, 1});
    void Draw(UiPainter& painter, const WidgetPlace& place) override;

    BOOST_DESCRIBE_CLASS(ImageView, (Widget),
                         (source, colour, kind, insets, sliceScale, fill, fillStart, clockwise, keepProportions,
                          cornerRadius, rotation, uvRect),
                         (), ())

private:
    std::shared_ptr<const Texture> texture_;
    glm::vec4 uv_{0, 0, 1, 1};
};

/// Shows what a camera with its own render texture sees: a hero card, an ability's demo clip.
class CameraImage : public Widget {
public:
    CameraImage() { blocksPointers = false; }

    Handle<SceneCamera> camera;
    glm::vec4 colour{1.0f};

    void Draw(UiPainter& painter, const WidgetPlace& place) override;

    BOOST_DESCRIBE_CLASS(CameraImage, (Widget), (camera, colour), (), ())
};

} // namespace engine
