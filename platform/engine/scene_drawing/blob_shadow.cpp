/*
 * Draws the shadow straight below its object, smaller and fainter with height.
 */
#include "platform/engine/scene_drawing/blob_shadow.h"

#include "platform/engine/gpu/renderer.h"
#include "platform/engine/scene/object.h"

#include <algorithm>

namespace engine {

void BlobShadow::Submit(Renderer& renderer) {
    const glm::vec3 at = GetObject().Position();
    const float height = std::max(at.y - groundHeight, 0.0f);
    // At height 2 with a `fadeHeight` of 4, half is left: radius times 0.8, opacity times 0.5.
    // Without a positive `fadeHeight` it does not fade.
    const float left = fadeHeight > 0 ? std::clamp(1 - height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    if (left <= 0) return;
    renderer.DrawBlobShadow({at.x, groundHeight + 0.01f, at.z}, radius * (0.6f + 0.4f * left), opacity * left);
}

} // namespace engine
