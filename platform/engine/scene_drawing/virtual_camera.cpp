/*
 * Moves the real camera in two stages. In `LateUpdate` each virtual camera follows and aims its
 * own object; in `OnBeforeDraw` the driver picks one of them and writes its pose, or a blend
 * towards it, to its own object and `SceneCamera`. The driver reads poses afresh each frame, so a
 * blend ends on a target that may still be moving.
 */
#include "platform/engine/scene_drawing/virtual_camera.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Starts at 1, so an order of 0 means never enabled.
std::uint64_t nextEnabledOrder = 1;

} // namespace

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraPose pose;
    pose.position = glm::mix(from.position, to.position, t);
    // Slerp takes the shorter way round, and normalising keeps rounding errors from building up.
    pose.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
    pose.fovY = from.fovY + (to.fovY - from.fovY) * t;
    pose.orthographicHeight = from.orthographicHeight + (to.orthographicHeight - from.orthographicHeight) * t;
    return pose;
}

CameraPose VirtualCamera::Pose() const {
    const Object& object = GetObject();
    return {object.Position(), object.Rotation(), fovY, orthographicHeight};
}

void VirtualCamera::OnEnable() {
    // Enabling a camera again gives it a new, higher number, so it wins over its equals once more.
    enabledOrder_ = nextEnabledOrder++;
}

void VirtualCamera::Snap() {
    if (Object* target = follow.Get()) GetObject().SetPosition(target->Position() + followOffset);
    placed_ = true;
    Aim();
}

void VirtualCamera::LateUpdate() {
    Object* target = follow.Get();
    if (target) {
        const glm::vec3 wanted = target->Position() + followOffset;
        const float seconds = GetWorld().Clock().deltaTime;
        // The first placement jumps, so that the camera does not glide in from where its object
        // was authored.
        if (!placed_ || followDamping <= 0) {
            GetObject().SetPosition(wanted);
        } else {
            // The share of the gap that remains: after `followDamping` seconds about 37% is left.
            // Exponentials multiply, so two steps of 0.1 s close as much as one of 0.2 s, whatever
            // the frame rate.
            const float keep = std::exp(-seconds / followDamping);
            GetObject().SetPosition(glm::mix(wanted, GetObject().Position(), keep));
        }
        placed_ = true;
    }
    // Aiming comes after the move, because the direction depends on the new position.
    Aim();
}

void VirtualCamera::Aim() {
    Object* target = lookAt.Get();
    if (!target) return;
    const glm::vec3 direction = target->Position() + lookAtOffset - GetObject().Position();
    // Too close to give a direction; normalising a zero vector would yield NaN, so the rotation
    // stays.
    if (glm::length(direction) < 1e-5f) return;
    const glm::vec3 forward = glm::normalize(direction);
    // Looking almost straight up or down, the y axis is nearly parallel to the view and cannot fix
    // the roll, so z takes its place.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    GetObject().SetRotation(glm::quatLookAtLH(forward, up));
}

VirtualCamera* CameraDriver::Choose(const World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : world.FindAll<VirtualCamera>()) {
        if (!candidate->IsActiveAndEnabled()) continue;
        if (!best || candidate->priority > best->priority ||
            (candidate->priority == best->priority && candidate->EnabledOrder() > best->EnabledOrder()))
            best = candidate;
    }
    return best;
}

CameraPose CameraDriver::Current() const {
    CameraPose pose{GetObject().Position(), GetObject().Rotation()};
    if (const auto* camera = GetComponent<SceneCamera>()) {
        pose.fovY = camera->fovY;
        pose.orthographicHeight = camera->orthographicHeight;
    }
    return pose;
}

void CameraDriver::Apply(const CameraPose& pose) {
    GetObject().SetPosition(pose.position);
    GetObject().SetRotation(pose.rotation);
    if (auto* camera = GetComponent<SceneCamera>()) {
        camera->fovY = pose.fovY;
        camera->orthographicHeight = pose.orthographicHeight;
    }
}

void CameraDriver::OnBeforeDraw() {
    VirtualCamera* chosen = Choose(GetWorld());
    if (!chosen) {
        live_ = nullptr;
        blending_ = false;
        return;
    }
    if (chosen != live_.Get()) {
        // Must be read before `live_` is overwritten; the first camera is cut to instead of
        // blended to.
        const bool first = !live_.WasSet();
        live_ = chosen;
        // Starts from the pose shown now, so a change in the middle of a blend does not jump.
        from_ = Current();
        elapsed_ = 0;
        blending_ = !first && blendTime > 0;
    }
    if (!blending_) return Apply(chosen->Pose());
    elapsed_ += GetWorld().Clock().deltaTime;
    const float t = std::clamp(elapsed_ / blendTime, 0.0f, 1.0f);
    // Smoothstep eases both ends: 0.2 s into a 0.8 s blend, t is 0.25 and the weight about 0.16.
    Apply(BlendPoses(from_, chosen->Pose(), t * t * (3 - 2 * t)));
    if (t >= 1) blending_ = false;
}

} // namespace engine
