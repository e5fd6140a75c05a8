/*
 * Turns a two-finger pinch or a wheel roll into one signed pixel amount per frame, which changes
 * the orthographic height; the height in turn sets the tilt through the follow offset's x. In
 * frames without input the same path eases both values back toward the defaults captured at start.
 */
#include "client/match/cameras/pinch_zoom.h"

#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace client {

void PinchZoom::Start() {
    c = GetObject().GetComponent<engine::VirtualCamera>();
    transposer = GetObject().GetComponent<Transposer>();
    // Leaving here keeps `started_` false, and `Zoom` then does nothing.
    if (c.Get() == nullptr || transposer.Get() == nullptr) return;
    orthoDefaultSize_ = c.Get()->orthographicHeight;
    cameraDefaultDip_ = transposer.Get()->followOffset.x;
    started_ = true;
}

bool PinchZoom::isMultiTouchInTouchableArea(const std::array<engine::Touch, 2>& touches) const {
    return touchableArea.Contains(touches[0].position) && touchableArea.Contains(touches[1].position);
}

void PinchZoom::Update() {
    const engine::Input& input = GetWorld().GetInput();
    // Cleared every frame so that lifted fingers leave no pinch behind; the resulting zero is what
    // lets `Zoom` reach its easing part.
    deltaMagnitudeDiff = 0;
    isPinchingInArea = false;
    if (input.TouchCount() == 2) {
        theTwoTouches = {input.Touches()[0], input.Touches()[1]};
        if (isMultiTouchInTouchableArea(theTwoTouches)) {
            const engine::Touch& a = theTwoTouches[0];
            const engine::Touch& b = theTwoTouches[1];
            isPinchingInArea = true;
            // Previous spacing minus present spacing: fingers closing from 300 to 280 pixels give
            // 20, which at a speed of 0.05 adds 1 metre of height.
            deltaMagnitudeDiff =
                glm::length((a.position - a.delta) - (b.position - b.delta)) - glm::length(a.position - b.position);
        }
    } else if (input.MouseScrollDelta().y != 0) {
        deltaMagnitudeDiff = input.MouseScrollDelta().y * scrollWheelZoomMultiplier;
    }
    // Only the orthographic view zooms; a sweep's perspective lens is left alone.
    const engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    if (camera != nullptr && camera->projection != engine::Projection::Orthographic) return;
    Zoom(deltaMagnitudeDiff, isPinchingInArea);
}

void PinchZoom::Zoom(float pinch, bool pinchHeld) {
    engine::VirtualCamera* camera = c.Get();
    Transposer* follow = transposer.Get();
    if (!started_ || camera == nullptr || follow == nullptr || !(orthoDefaultSize_ > 0) || !std::isfinite(pinch))
        return;
    float& size = camera->orthographicHeight;
    float& dip = follow->followOffset.x;
    if (pinch != 0) {
        size = std::clamp(size + pinch * orthoZoomSpeed, orthoMinSize, orthoMaxSize);
        couldSnapBackToDefault_ = size / orthoDefaultSize_ - 1 <= -0.005f;
        const float span = orthoDefaultSize_ - orthoMinSize;
        // t is 0 at the smallest size and 1 at the default. With sizes 9 and 19 and dips -11 and
        // -19, a size of 14 gives t = 0.5 and a dip of -15.
        const float t = span != 0 ? (size - orthoMinSize) / span : 1.0f;
        dip = cameraLowestDip - t * (cameraLowestDip - cameraHighestDip);
        // Above the default size t exceeds 1; this limit stops the tilt at its default, whichever
        // sign that has.
        if (cameraDefaultDip_ < 0)
            dip = std::max(dip, cameraDefaultDip_);
        else
            dip = std::min(dip, cameraDefaultDip_);
        follow->Apply();
        return;
    }
    if (!couldSnapBackToDefault_ || pinchHeld) return;
    closenessToDefaultDistance = size / orthoDefaultSize_ - 1;
    // Only a moderate zoom-in eases back. With a default of 20 and a limit of 0.25, size 16 (-0.2)
    // returns but 14 (-0.3) stays; easing ends within half a percent of the default.
    if (closenessToDefaultDistance > -0.005f || std::abs(closenessToDefaultDistance) > snapToDefaultDistance) return;
    const float step = std::clamp(snapZoomSpeed, 0.0f, 1.0f);
    size += (orthoDefaultSize_ - size) * step;
    dip += (cameraDefaultDip_ - dip) * step;
    follow->Apply();
}

} // namespace client
