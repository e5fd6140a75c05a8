/*
 * Hands a camera offset kept in the followed object's frame to the virtual camera, turned into
 * world axes.
 */
#include "client/match/cameras/transposer.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/virtual_camera.h"

#include <glm/gtc/quaternion.hpp>

namespace client {

engine::VirtualCamera* Transposer::virtualCamera() const {
    return GetObject().GetComponent<engine::VirtualCamera>();
}

void Transposer::Apply() {
    engine::VirtualCamera* camera = virtualCamera();
    // A NaN or infinite offset is dropped, so the camera keeps the last finite one.
    if (camera == nullptr || glm::any(glm::isnan(followOffset)) || glm::any(glm::isinf(followOffset))) return;
    const engine::Object* target = camera->follow.Get();
    camera->followOffset = target != nullptr ? target->Rotation() * followOffset : followOffset;
}

} // namespace client
