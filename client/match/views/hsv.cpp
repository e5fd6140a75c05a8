/*
 * Converts hue, saturation and value to RGB and writes the result each frame to the image on the
 * same object, leaving the image's alpha as it was.
 */
#include "client/match/views/hsv.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"

#include <algorithm>
#include <cmath>

namespace client {

glm::vec3 HSV::ToRgb(float h, float s, float v) {
    if (!std::isfinite(h) || !std::isfinite(s) || !std::isfinite(v)) return glm::vec3(0.0f);
    // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75, and times 6 that is 4.5,
    // halfway through sector 4.
    const float hue = (h - std::floor(h)) * 6.0f;
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    const float chroma = v * s;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    const float m = v - chroma;
    glm::vec3 rgb{0.0f};
    switch (static_cast<int>(hue) % 6) {
    case 0:
        rgb = {chroma, x, 0};
        break;
    case 1:
        rgb = {x, chroma, 0};
        break;
    case 2:
        rgb = {0, chroma, x};
        break;
    case 3:
        rgb = {0, x, chroma};
        break;
    case 4:
        rgb = {x, 0, chroma};
        break;
    default:
        rgb = {chroma, 0, x};
        break;
    }
    return rgb + glm::vec3(m);
}

void HSV::Update() {
    // The search runs once, whether or not it finds an image, so an image added after the first
    // update is not coloured.
    if (!looked_) {
        looked_ = true;
        image_ = GetObject().GetComponent<engine::ImageView>();
    }
    engine::ImageView* image = image_.Get();
    if (image == nullptr) return;
    image->colour = glm::vec4(ToRgb(H, S, V), image->colour.w);
}

void RegisterHsv() {
    static const bool registered = [] {
        engine::ComponentTypes::Register<HSV>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
