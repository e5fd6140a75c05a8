#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace client {

class RotationalMixingCamera;

/// One camera sweep, added to the mixing camera's object: it places a focus object, points the mixer's second
/// child (the final camera) at it from a follow offset held in the focus's own frame, and every frame blends the
/// mixer's weights linearly from the first child (the game camera) to the final camera over the zoom time.
/// Destroying the sweep destroys its focus object.
class CameraSweep : public engine::Component {
public:
    /// The mixer on this object, looked up on first use.
    RotationalMixingCamera* cameraComponent();
    /// The focus object, created on first use as "Camera focus point".
    engine::Object& Focus();
    /// The mixer's first and second child, or null.
    engine::VirtualCamera* GetStartingCamera();
    engine::VirtualCamera* GetFinalCamera();
    /// Restarts the blend over `zoomTime` seconds without moving any camera.
    void CustomSweep(float zoomTime);

    /// Frames `target` from one of `offsets` (picked at random, metres in the target's frame), looking at its
    /// position raised by `heightOffset`. Without offsets nothing moves.
    void SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsets, float zoomTime,
                       glm::vec3 heightOffset);
    /// Stands `distance` metres in front of the focus point, on the side away from `forward` (callers pass minus
    /// the target's forward, so in front of the target), rising by `heightIncrease` per metre plus `heightOffset`,
    /// and looks back at it.
    void SweepToLook(glm::vec3 focusPoint, glm::vec3 forward, float distance, float heightIncrease, float heightOffset,
                     float zoomTime);
    /// Frames every living hero, with `edgeBuffer` around each, from `minimumDistance` or farther, looking against
    /// their mean facing; the focus is their mean position raised by `heightOfPlayers`.
    void SweepToLookAtLivingPlayers(float minimumDistance, float heightIncrease, float heightOffset, float zoomTime,
                                    glm::vec2 edgeBuffer, glm::vec3 heightOfPlayers);

    /// True when some hero of the current frame has health left.
    static bool AnyPlayersAlive();
    /// The mean position and the mean facing (not normalised) of the views of the living heroes; none when no
    /// living hero has a view.
    static std::optional<glm::vec3> AverageLivingPlayerPosition();
    static std::optional<glm::vec3> AverageLivingPlayerLookDirection();
    /// The positions of the views of the living heroes.
    static std::vector<glm::vec3> LivingPlayerPositions();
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

protected:
    /// Sets the weights before the mixer blends, then advances the zoom time.
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(glm::vec3 focusPosition, glm::vec3 focusForward, glm::vec3 followOffset, float zoomTime);

    engine::Handle<RotationalMixingCamera> mixer_;
    engine::Handle<engine::Object> focus_;
    float zoomTimeInSeconds = 0;
    float zoomTimeElapsed = 0;
};

} // namespace client
