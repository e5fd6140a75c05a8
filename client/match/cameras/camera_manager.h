#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/scene/handle.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class Object;
class SceneCamera;
class VirtualCamera;
} // namespace engine

namespace client {

class RotationalMixingCamera;

/// The match camera: the orthographic game camera during play, and sweeps for end-of-round and end-of-game
/// shots, in which the view turns perspective and swings over the zoom time (through the mixing camera's weights)
/// to a camera in front of the living heroes (or one hero). `ResetCamera` returns to play.
class CameraManager : public Singleton<CameraManager> {
public:
    engine::Handle<engine::SceneCamera> cameraComponent;
    engine::Handle<engine::VirtualCamera> gameCamera;
    engine::Handle<engine::VirtualCamera> sweepCamera;
    /// Mixes the game camera (its first child) with the sweep camera (its second); without it the camera driver
    /// blends to the sweep camera by priority.
    engine::Handle<RotationalMixingCamera> mixingCamera;
    glm::vec3 playerHeightOffset{0, 1.67272f, 0};
    /// The margin kept around heroes when framing them, in the framing camera's units (x across, y up).
    glm::vec2 cameraSpaceEdgeBuffer{1.04545f, 2.0909f};

    /// True when some hero of the current frame has health left.
    static bool AnyPlayersAlive();
    /// The mean position and the mean facing (not normalised) of the views of the living heroes; none when no
    /// living hero has a view.
    static std::optional<glm::vec3> AverageLivingPlayerPosition();
    static std::optional<glm::vec3> AverageLivingPlayerLookDirection();
    /// How far back a camera at the origin of `view` (its z the depth) must move so that every point of `heroes`
    /// with `buffer` around it fits a lens of `fovRadians` vertically at `aspect`; minus infinity without heroes.
    static float AmountToZoomToFrameAllPlayers(const glm::mat4& view, const std::vector<glm::vec3>& heroes,
                                               glm::vec2 buffer, float fovRadians, float aspect);
    /// How far back it must move so that every hero lies in front of it: minus the smallest depth (minus infinity
    /// without heroes).
    static float AmountToZoomToPutAllPlayersInFrontOfCamera(const glm::mat4& view,
                                                            const std::vector<glm::vec3>& heroes);
    /// The largest depth of a hero, at least 0.
    static float FarthestDistanceFromCamera(const glm::mat4& view, const std::vector<glm::vec3>& heroes);
    /// Frames every living hero from `minimumDistanceFromPlayer` or farther, looking against their mean facing;
    /// nothing when nobody lives.
    void SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                    float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees);
    /// Stands `distance` in front of the target, looking back at it.
    void SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds, float finalFovInDegrees,
                       float heightIncreaseOverDistance, float heightOffset);
    void ResetCamera();
    [[nodiscard]] bool Sweeping() const { return sweeping_; }
    /// 0 at the start of a sweep to 1 once the zoom time has passed.
    [[nodiscard]] float SweepWeight() const;

protected:
    void Start() override;
    void Update() override;

private:
    static std::vector<glm::vec3> LivingViewPositions();
    void StartSweep(glm::vec3 focus, glm::vec3 forward, glm::vec3 offset, float zoomTime, float fov);

    void ApplyWeights();

    float orthographicSize_ = 16;
    float gameFov_ = 40;
    glm::vec3 followOffset_{0.0f};
    engine::Handle<engine::Object> focus_;
    bool sweeping_ = false;
    float zoomTimeInSeconds_ = 1;
    float zoomTimeElapsed_ = 0;
};

} // namespace client
