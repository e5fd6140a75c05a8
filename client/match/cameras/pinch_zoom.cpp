#include "client/match/cameras/pinch_zoom.h"

#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/graphics/virtual_camera.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace client {

void PinchZoom::Start() {
    auto* camera = GetObject().GetComponent<engine::VirtualCamera>();
    if (camera == nullptr) return;
    orthoDefaultSize_ = camera->orthographicHeight;
    cameraDefaultDip_ = camera->followOffset.x;
    started_ = true;
}

void PinchZoom::Update() {
    const engine::Input& input = GetWorld().GetInput();
    float diff = 0;
    bool pinching = false;
    if (input.TouchCount() == 2) {
        const engine::Touch& a = input.Touches()[0];
        const engine::Touch& b = input.Touches()[1];
        if (touchableArea.Contains(a.position) && touchableArea.Contains(b.position)) {
            pinching = true;
            diff = glm::length((a.position - a.delta) - (b.position - b.delta)) - glm::length(a.position - b.position);
        }
    } else if (input.MouseScrollDelta().y != 0) {
        diff = input.MouseScrollDelta().y * scrollWheelZoomMultiplier;
    }
    // Only the orthographic view zooms; a sweep's perspective lens is left alone.
    const engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    if (camera != nullptr && camera->projection != engine::Projection::Orthographic) return;
    Zoom(diff, pinching);
}

void PinchZoom::Zoom(float deltaMagnitudeDiff, bool pinchHeld) {
    auto* camera = GetObject().GetComponent<engine::VirtualCamera>();
    if (!started_ || camera == nullptr || !(orthoDefaultSize_ > 0) || !std::isfinite(deltaMagnitudeDiff)) return;
    float& size = camera->orthographicHeight;
    float& dip = camera->followOffset.x;
    if (deltaMagnitudeDiff != 0) {
        size = std::clamp(size + deltaMagnitudeDiff * orthoZoomSpeed, orthoMinSize, orthoMaxSize);
        couldSnapBackToDefault_ = size / orthoDefaultSize_ - 1 <= -0.005f;
        const float span = orthoDefaultSize_ - orthoMinSize;
        const float t = span != 0 ? (size - orthoMinSize) / span : 1.0f;
        dip = cameraLowestDip - t * (cameraLowestDip - cameraHighestDip);
        if (cameraDefaultDip_ < 0)
            dip = std::max(dip, cameraDefaultDip_);
        else
            dip = std::min(dip, cameraDefaultDip_);
        return;
    }
    if (!couldSnapBackToDefault_ || pinchHeld) return;
    const float closeness = size / orthoDefaultSize_ - 1;
    if (closeness > -0.005f || std::abs(closeness) > snapToDefaultDistance) return;
    const float step = std::clamp(snapZoomSpeed, 0.0f, 1.0f);
    size += (orthoDefaultSize_ - size) * step;
    dip += (cameraDefaultDip_ - dip) * step;
}

} // namespace client
