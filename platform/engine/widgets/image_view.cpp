/*
 * Draws pictures as widgets, from an asset, a texture set by code or a camera's render texture.
 * `ImageView::Draw` first settles the texture and its part shown, then branches on `kind`; a
 * radial fill is handled before the check for a missing texture, so it also works as a plain
 * coloured shape. `CameraImage` draws nothing while its camera or the camera's target is absent.
 */
#include "platform/engine/widgets/image_view.h"

#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/gpu/texture.h"
#include "platform/engine/scene_drawing/scene_camera.h"

#include <algorithm>

namespace engine {

namespace {

/// The largest rectangle of the proportions of `picture` centred in `rect`.
Rect Fitted(const Rect& rect, glm::vec2 picture) {
    // A picture without area would divide by zero below. Otherwise the tighter side decides: 50 by
    // 50 in a 200 by 100 rectangle scales by 2, not 4.
    if (picture.x <= 0 || picture.y <= 0) return rect;
    const float scale = std::min(rect.size.x / picture.x, rect.size.y / picture.y);
    const glm::vec2 size = picture * scale;
    return {rect.Centre() - size / 2.0f, size};
}

} // namespace

// Shares ownership, so the texture lives as long as the view shows it. A null `texture` returns
// the view to `source` and `uvRect`.
void ImageView::SetTexture(std::shared_ptr<const Texture> texture, glm::vec4 uv) {
    texture_ = std::move(texture);
    uv_ = uv;
}

void ImageView::Draw(UiPainter& painter, const WidgetPlace& place) {
    Canvas& canvas = painter.GetCanvas();
    const glm::vec4 uv = texture_ ? uv_ : uvRect;
    // Spans are taken as absolute because a rectangle may run backwards to mirror the picture; the
    // floor keeps the division by `tiles` finite. A `uvRect` of 0, 0, 4, 2 on 400 by 200 pixels
    // asks for a picture of 100 by 100.
    const glm::vec2 tiles = glm::max(glm::abs(glm::vec2(uv.z - uv.x, uv.w - uv.y)), glm::vec2(1e-3f));
    const bool tiled = !texture_ && (glm::any(glm::lessThan(glm::vec2(uv), glm::vec2(0))) ||
                                     glm::any(glm::greaterThan(glm::vec2(uv.z, uv.w), glm::vec2(1))));
    // A tiled picture is rasterised at the size of one tile, so that a pattern stays sharp.
    const Texture* texture = texture_ ? texture_.get()
                                      : painter.Picture(source, tiled ? place.rect.size / tiles : place.rect.size,
                                                        tiled ? TextureWrap::Repeat : TextureWrap::Clamp);
    const float radius =
        cornerRadius < 0 ? std::min(place.rect.size.x, place.rect.size.y) / 2 : cornerRadius * place.scale;
    if (kind == ImageKind::Radial) {
        const RadialStyle style{
            .startDegrees = fillStart, .clockwise = clockwise, .cornerRadius = cornerRadius == 0 ? -1 : radius};
        return canvas.DrawRadialFill(texture, place.rect, std::clamp(fill, 0.0f, 1.0f), colour, style);
    }
    if (!texture) {
        if (radius > 0) return canvas.DrawRoundedRect(place.rect, radius, colour);
        return canvas.FillRect(place.rect, colour);
    }
    if (kind == ImageKind::NineSlice)
        return canvas.DrawNineSlice(*texture, place.rect, insets, sliceScale * place.scale, colour);
    // Proportions follow the part shown, not the whole texture: half the width of a 64 by 64
    // texture is fitted as 32 by 64.
    const glm::vec2 pictureSize = glm::vec2(texture->Size()) * tiles;
    const Rect rect = keepProportions ? Fitted(place.rect, pictureSize) : place.rect;
    canvas.DrawImage(*texture, rect, {.uv = uv, .tint = colour, .rotationDegrees = rotation});
}

void CameraImage::Draw(UiPainter& painter, const WidgetPlace& place) {
    SceneCamera* source = camera.Get();
    if (!source) return;
    RenderTexture* target = source->Target();
    if (!target) return;
    painter.GetCanvas().DrawImage(target->Colour(), place.rect, {.uv = RenderTexture::UvRect(), .tint = colour});
}

} // namespace engine
