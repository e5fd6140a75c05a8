/*
 * Blends two child cameras each late update and writes the result to the virtual camera on this
 * object. StateOf captures a child, SlerpCameras mixes two captures, and InterpolateFOV corrects
 * the lens for the blended distance. The child list is cached and rebuilt only while empty, so a
 * change of children needs InvalidateListOfChildren before it is noticed. The blended state
 * persists between frames: when no new one can be formed, the previous one is written again.
 */
#include "client/match/cameras/rotational_mixing_camera.h"

#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/virtual_camera.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace client {
namespace {

// Any value that is not finite becomes 0, positive infinity included; `std::clamp` alone would
// pass NaN through.
float Clamp01(float t) {
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The tolerance is relative, with a floor of 1e-5 for values near zero. Around 40 it is about
// 4e-5, so 40 and 40.00002 count as equal.
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-5f);
}

} // namespace

float RotationalMixingCamera::GetWeight(int index) const {
    if (index == 0) return m_Weight0;
    if (index == 1) return m_Weight1;
    engine::Logger::Error(GetObject().Name() + ": invalid child index " + std::to_string(index));
    return 0;
}

void RotationalMixingCamera::SetWeight(int index, float weight) {
    // Needed before the `max`, which would keep a NaN. An infinite weight would also turn the
    // later division by the sum into NaN.
    if (!std::isfinite(weight)) weight = 0;
    weight = std::max(weight, 0.0f);
    if (index == 0)
        m_Weight0 = weight;
    else if (index == 1)
        m_Weight1 = weight;
    else
        engine::Logger::Error(GetObject().Name() + ": invalid child index " + std::to_string(index));
}

int RotationalMixingCamera::IndexOf(const engine::VirtualCamera* camera) {
    ValidateListOfChildren();
    if (const auto found = m_indexMap.find(camera); camera != nullptr && found != m_indexMap.end()) {
        const auto index = static_cast<std::size_t>(found->second);
        // The map is keyed by plain address, which a new camera could reuse after an old one is
        // destroyed. Checking the handle in the list confirms that the entry still means this
        // camera.
        if (index < m_ChildCameras.size() && m_ChildCameras[index].Get() == camera) return found->second;
    }
    engine::Logger::Error(GetObject().Name() + ": not a weighted child camera: " +
                          (camera != nullptr ? camera->GetObject().Name() : std::string("(null)")));
    return -1;
}

float RotationalMixingCamera::GetWeight(const engine::VirtualCamera* camera) {
    const int index = IndexOf(camera);
    return index < 0 ? 0.0f : GetWeight(index);
}

void RotationalMixingCamera::SetWeight(const engine::VirtualCamera* camera, float weight) {
    if (const int index = IndexOf(camera); index >= 0) SetWeight(index, weight);
}

const std::vector<engine::Handle<engine::VirtualCamera>>& RotationalMixingCamera::ChildCameras() {
    ValidateListOfChildren();
    return m_ChildCameras;
}

bool RotationalMixingCamera::IsLiveChild(const engine::VirtualCamera* camera) {
    ValidateListOfChildren();
    // The list may hold more children than have weights, hence both limits. An unknown or null
    // camera simply gives false here, without the error that IndexOf logs.
    for (int i = 0; i < MaxCameras && i < static_cast<int>(m_ChildCameras.size()); ++i) {
        engine::VirtualCamera* child = m_ChildCameras[static_cast<std::size_t>(i)].Get();
        if (child != nullptr && child == camera) return GetWeight(i) > 0.0001f && child->IsActiveAndEnabled();
    }
    return false;
}

void RotationalMixingCamera::InvalidateListOfChildren() {
    // List and map are cleared together so that an index never outlives the list it points into.
    LiveChild = nullptr;
    m_ChildCameras.clear();
    m_indexMap.clear();
}

void RotationalMixingCamera::ValidateListOfChildren() {
    // Empty doubles as "not built yet", so an object without child cameras searches again on every
    // use.
    if (!m_ChildCameras.empty()) return;
    m_indexMap.clear();
    for (engine::VirtualCamera* camera : GetObject().GetComponentsInChildren<engine::VirtualCamera>(true)) {
        // The search goes through the whole subtree; this keeps direct children only. It also
        // keeps out the camera on this object, which would otherwise feed the blend its own
        // output.
        if (camera->GetObject().Parent() != &GetObject()) continue;
        // The index is read before the append below, so it equals the slot the camera is about to
        // take.
        if (m_ChildCameras.size() < MaxCameras) m_indexMap[camera] = static_cast<int>(m_ChildCameras.size());
        m_ChildCameras.emplace_back(camera);
    }
}

void RotationalMixingCamera::OnEnable() {
    InvalidateListOfChildren();
}

std::optional<MixedCameraState> RotationalMixingCamera::StateOf(const engine::VirtualCamera& camera) {
    const engine::Object* target = camera.lookAt.Get();
    // The blend turns about a look-at point, so a camera without a target has no usable state.
    // `nearPlane` is not read from the camera and keeps its default.
    if (target == nullptr) return std::nullopt;
    const engine::CameraPose pose = camera.Pose();
    MixedCameraState state;
    state.position = pose.position;
    state.rotation = pose.rotation;
    state.lookAt = target->Position() + camera.lookAtOffset;
    state.fovY = pose.fovY;
    state.orthographicHeight = pose.orthographicHeight;
    return state;
}

float RotationalMixingCamera::InterpolateFOV(float fovA, float fovB, float distanceA, float distanceB, float distance,
                                             float t) {
    // Works with framed heights, 2 * distance * tan(fov / 2). A 90 degree lens at 5 m and a 53.13
    // degree lens at 10 m both frame 10 m; halfway, at 7.5 m, the result is about 67.4 degrees,
    // where a plain average would give 71.6 and change the framing.
    const float heightA = 2 * distanceA * std::tan(fovA * 0.017453292f / 2);
    const float heightB = 2 * distanceB * std::tan(fovB * 0.017453292f / 2);
    const float height = Lerp(heightA, heightB, Clamp01(t));
    // Close to the point the division would blow up, so a very wide angle stands in; the clamp
    // below then reduces it to the wider of the two lenses.
    const float fov = distance > 0.0001f ? 2 * std::atan(height / (2 * distance)) * 57.29578f : 179.0f;
    if (!std::isfinite(fov)) return std::min(fovA, fovB);
    return std::clamp(fov, std::min(fovA, fovB), std::max(fovA, fovB));
}

MixedCameraState RotationalMixingCamera::SlerpCameras(const MixedCameraState& a, const MixedCameraState& b, float t) {
    t = Clamp01(t);
    MixedCameraState state;
    state.fovY = Lerp(a.fovY, b.fovY, t);
    state.orthographicHeight = Lerp(a.orthographicHeight, b.orthographicHeight, t);
    state.nearPlane = Lerp(a.nearPlane, b.nearPlane, t);
    glm::quat to = b.rotation;
    // A quaternion and its negative are the same rotation. A negative dot product means the blend
    // would go the long way round, so one is flipped.
    if (glm::dot(a.rotation, to) < 0) to = -to;
    // This mixes the components linearly, which shortens the quaternion; without normalising it
    // would no longer be a pure rotation.
    state.rotation = glm::normalize(glm::quat(Lerp(a.rotation.w, to.w, t), Lerp(a.rotation.x, to.x, t),
                                              Lerp(a.rotation.y, to.y, t), Lerp(a.rotation.z, to.z, t)));
    state.lookAt = glm::mix(a.lookAt, b.lookAt, t);
    // Distances are blended apart from the positions. Two cameras 10 m away on opposite sides
    // would meet at the target if their positions were mixed; this way the camera stays 10 m out.
    const float distanceA = glm::length(a.position - a.lookAt);
    const float distanceB = glm::length(b.position - b.lookAt);
    const float distance = Lerp(distanceA, distanceB, t);
    // The cameras look along +z of their rotation, so the blended camera stands behind the look-at point.
    state.position = state.lookAt + (state.rotation * glm::vec3(0, 0, -1)) * distance;
    // Replaces the linear value set earlier, as it needs the blended distance. The near planes act
    // as lower limits, so a camera standing on its look-at point still frames some height.
    if (!Approximately(a.fovY, b.fovY))
        state.fovY = InterpolateFOV(a.fovY, b.fovY, std::max(distanceA, a.nearPlane), std::max(distanceB, b.nearPlane),
                                    distance, t);
    return state;
}

void RotationalMixingCamera::InternalUpdateCameraState() {
    ValidateListOfChildren();
    std::vector<engine::VirtualCamera*> live;
    for (const auto& child : m_ChildCameras)
        if (engine::VirtualCamera* camera = child.Get()) live.push_back(camera);
    if (live.empty()) return;
    for (engine::VirtualCamera* camera : live) camera->Snap();
    // With a single camera the weights do not matter. If it has no look-at target, the previous
    // state stays.
    if (live.size() == 1) {
        if (auto only = StateOf(*live[0])) m_State = *only;
        return;
    }
    const float sum = m_Weight0 + m_Weight1;
    const auto first = StateOf(*live[0]);
    const auto second = StateOf(*live[1]);
    // True when the second weight adds nothing, including when both are zero, which avoids
    // dividing 0 by 0 below. The other camera then needs no look-at target.
    if (m_Weight0 == sum) {
        if (first) m_State = *first;
    } else if (m_Weight1 == sum) {
        if (second) m_State = *second;
    } else if (first && second) {
        // Only the ratio counts: weights of 3 and 1 give 0.25, the same as 0.75 and 0.25.
        m_State = SlerpCameras(*first, *second, m_Weight1 / sum);
    }
}

void RotationalMixingCamera::LateUpdate() {
    InternalUpdateCameraState();
    auto* own = GetObject().GetComponent<engine::VirtualCamera>();
    // Without a camera of its own the blend is still available through `State()`, but this object
    // is not moved.
    if (own == nullptr) return;
    GetObject().SetPosition(m_State.position);
    GetObject().SetRotation(m_State.rotation);
    own->fovY = m_State.fovY;
    own->orthographicHeight = m_State.orthographicHeight;
}

} // namespace client
