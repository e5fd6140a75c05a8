#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"

#include <glm/glm.hpp>

#include <vector>

namespace client {

class CameraSweep;
class RotationalMixingCamera;

/// The match camera: the orthographic game camera during play, and sweeps for end-of-round and end-of-game
/// shots, in which the render camera turns perspective (looking as the orthographic view did) and a `CameraSweep`
/// swings the mixing camera over the zoom time from its first child (the game camera) to its second (the sweep
/// camera) in front of one hero or all living heroes. `ResetCamera` returns to play.
class CameraManager : public Singleton<CameraManager> {
public:
    engine::Handle<engine::SceneCamera> cameraComponent;
    /// Its first child is the game camera, its second the sweep camera.
    engine::Handle<RotationalMixingCamera> cameraMixer;
    /// Metres the perspective game camera stands back along the view so that its narrow lens frames as the
    /// orthographic one did.
    float distanceOffsetToSwitchFromOrthographicToPerspective = 209.09f;
    /// The margin kept around heroes when framing them, in the framing camera's metres (x across, y up).
    glm::vec2 cameraSpaceEdgeBuffer{1.04545f, 2.0909f};
    /// From a hero's position to the point the camera looks at, metres.
    glm::vec3 playerHeightOffset{0, 1.67272f, 0};

    /// The mixer's first child, or null.
    [[nodiscard]] engine::VirtualCamera* GameCamera() const;
    /// True when some hero of the current frame has health left.
    static bool AnyPlayersAlive();
    /// Turns the render camera perspective with the game camera far back along the view and a 3-degree lens.
    void SwitchToPerspectiveCamera();
    /// Sweeps to `target` seen from one of `offsetsFromCentered` (picked at random; metres in the target's frame)
    /// over `zoomTimeInSeconds`, ending in a lens of `finalFovInDegrees`.
    void SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsetsFromCentered,
                       float zoomTimeInSeconds, float finalFovInDegrees);
    /// Sweeps to a camera standing `distance` metres in front of the target, rising with the distance, looking
    /// back at it.
    void SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds, float finalFovInDegrees,
                       float heightIncreaseOverDistance, float heightOffset);
    /// Frames every living hero from `minimumDistanceFromPlayer` or farther, looking against their mean facing;
    /// nothing at all when nobody lives.
    void SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                    float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees);
    /// Destroys every sweep and restores the orthographic game camera as it was when the manager started.
    void ResetCamera();
    [[nodiscard]] float orthographicSize() const { return orthographicSize_; }
    [[nodiscard]] glm::vec3 followOffset() const { return followOffset_; }

protected:
    void Start() override;

private:
    /// Switches to perspective, readies the sweep camera with the final lens and adds a sweep; null without a
    /// mixer.
    CameraSweep* BeginSweep(float finalFovInDegrees);

    float orthographicSize_ = 0;
    glm::vec3 followOffset_{0.0f};
    float gameFov_ = 3;
};

} // namespace client
