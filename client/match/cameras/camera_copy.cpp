/*
 * Copies the lens of one scene camera to another before drawing, leaving its position and rotation
 * alone, and skips the frame when either handle gives no camera.
 */
#include "client/match/cameras/camera_copy.h"

#include "platform/engine/scene_drawing/scene_camera.h"

namespace client {

void CameraCopy::OnBeforeDraw() {
    const engine::SceneCamera* source = sourceCamera.Get();
    engine::SceneCamera* destination = dstCamera.Get();
    if (source == nullptr || destination == nullptr) return;
    destination->projection = source->projection;
    destination->orthographicHeight = source->orthographicHeight;
    destination->fovY = source->fovY;
    destination->nearPlane = source->nearPlane;
    destination->farPlane = source->farPlane;
}

} // namespace client
