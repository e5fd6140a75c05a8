/*
 * Turns a scroll offset counted in tiles into the image's texture rectangle, then folds the offset
 * back by whole tiles for the next frame.
 */
#include "client/flow/menu/image_scroller.h"

#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"

namespace client {

void ImageScroller::Apply(glm::vec2 offset, float aspect) {
    engine::ImageView* view = image.Get();
    if (!view) return;
    // At an aspect of 16:9 and a `scaleFactor` of 1 the rectangle is about 1.78 tiles wide and 1
    // high.
    const glm::vec2 size{aspect * scaleFactor, scaleFactor};
    view->uvRect = {offset.x, offset.y, offset.x + size.x, offset.y + size.y};
}

// Whole steps leave a repeating pattern looking the same: (10.25, 3) becomes (9.25, 2).
glm::vec2 ImageScroller::Bounded(glm::vec2 offset) {
    while (offset.x > 10 || offset.y > 10) offset -= glm::vec2(1);
    while (offset.y < -10) offset += glm::vec2(1);
    return offset;
}

float ImageScroller::Aspect() const {
    const glm::ivec2 screen = GetWorld().ScreenSize();
    // Falls back to 16:9 without a main camera or with an empty screen, which also keeps the
    // division below away from zero.
    if (!engine::SceneCamera::Main(GetWorld()) || screen.x <= 0 || screen.y <= 0) return 16.0f / 9.0f;
    return static_cast<float>(screen.x) / static_cast<float>(screen.y);
}

void ImageScroller::Start() {
    Apply(lastScrollVector, Aspect());
}

void ImageScroller::LateUpdate() {
    // Normalising a zero vector would give NaN, so a zero `scrollVector` is caught first and holds
    // the picture still.
    const glm::vec2 direction = glm::length(scrollVector) > 0 ? glm::normalize(scrollVector) : glm::vec2(0);
    const glm::vec2 offset = lastScrollVector + direction * GetWorld().Clock().deltaTime * scrollSpeed;
    Apply(offset, Aspect());
    lastScrollVector = Bounded(offset);
}

} // namespace client
