#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/scene/handle.h"

#include <glm/glm.hpp>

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

    /// True when some hero of the current frame has health left.
    static bool AnyPlayersAlive();
    /// Frames every living hero from `minimumDistanceFromPlayer` or farther; nothing when nobody lives.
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
