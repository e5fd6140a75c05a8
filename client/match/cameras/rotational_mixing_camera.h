#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <optional>
#include <vector>

namespace engine {
class VirtualCamera;
}

namespace client {

/// What one virtual camera shows this frame: where it stands and looks, the point it looks at, and its lens.
struct MixedCameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 lookAt{0.0f};
    float fovY = 40;               ///< Degrees.
    float orthographicHeight = 10; ///< Metres.
    float nearPlane = 0.1f;        ///< Metres.
};

/// Blends its first two child virtual cameras by two weights, swinging around the blended look-at point: the
/// orientation and the distance to the look-at point are interpolated and the position follows from them, and the
/// field of view changes so that the framed height at the look-at distance moves linearly. It writes the blend
/// into the virtual camera on its own object, which the camera driver looks through. The match camera mixes the
/// game camera (first child) with the sweep camera (second child).
class RotationalMixingCamera : public engine::Component {
public:
    static constexpr int MaxCameras = 2;

    /// The weight of child 0 or 1; another index logs an error and gives 0.
    [[nodiscard]] float GetWeight(int index) const;
    /// Sets the weight of child 0 or 1 (negative weights count as 0); another index logs an error.
    void SetWeight(int index, float weight);
    /// The weight of one of the first two children; another camera logs an error and gives 0.
    [[nodiscard]] float GetWeight(const engine::VirtualCamera* camera);
    void SetWeight(const engine::VirtualCamera* camera, float weight);
    /// The direct child virtual cameras, inactive ones included, in the engine's order.
    const std::vector<engine::Handle<engine::VirtualCamera>>& ChildCameras();
    /// Whether `camera` is one of the first two children, weighted above 0.0001, active and enabled.
    [[nodiscard]] bool IsLiveChild(const engine::VirtualCamera* camera);
    /// Forgets the child list; it is rebuilt on the next use.
    void InvalidateListOfChildren();
    [[nodiscard]] const MixedCameraState& State() const { return m_State; }

    /// The state `t` (clamped to 0..1) of the way from `a` to `b`, turning about the blended look-at point.
    static MixedCameraState SlerpCameras(const MixedCameraState& a, const MixedCameraState& b, float t);
    /// The field of view (degrees) at distance `d` that frames the height blended linearly between what each lens
    /// frames at its own distance; 179 for a distance of 0.0001 or less, clamped between the two fields of view.
    static float InterpolateFOV(float fovA, float fovB, float distanceA, float distanceB, float distance, float t);
    /// What a virtual camera shows now; none without a look-at target.
    static std::optional<MixedCameraState> StateOf(const engine::VirtualCamera& camera);
    /// Produces this frame's state from the children and the weights; called once a frame before drawing.
    void InternalUpdateCameraState();

    float m_Weight0 = 0.5f; ///< Weight of the first child.
    float m_Weight1 = 0.5f; ///< Weight of the second child.
    /// The camera properties of the driver, kept as set; the blend itself uses neither look-at nor follow.
    engine::Handle<engine::VirtualCamera> LiveChild;
    engine::Handle<engine::Object> LookAt;
    engine::Handle<engine::Object> Follow;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ValidateListOfChildren();
    [[nodiscard]] int IndexOf(const engine::VirtualCamera* camera);

    MixedCameraState m_State;
    /// Built on demand; empty until the next use after enabling or a change of children.
    std::vector<engine::Handle<engine::VirtualCamera>> m_ChildCameras;
    std::map<const engine::VirtualCamera*, int> m_indexMap; ///< The first two children only.
};

} // namespace client
