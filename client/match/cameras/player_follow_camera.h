#pragma once

#include "client/foundation/singleton.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"
#include "sim/state/entity_ref.h"

#include <glm/glm.hpp>

#include <unordered_map>

namespace client {

/// The game camera's follow point: it chases the hero of the mind the running mode picks, accelerating from
/// rest and sticking to the hero once it is closer than its speed. A new focus restarts the chase; no focus
/// leaves the point where it is. Sits on the game virtual camera.
class PlayerFollowCamera : public Singleton<PlayerFollowCamera> {
public:
    float accel = 5;     ///< Growth of the chase speed per second.
    float maxSpeed = 20; ///< Ceiling of the chase speed, per rendered frame.
    glm::vec3 cameraFollowOffset{0.0f};
    sim::EntityRefMind focus;
    engine::Handle<engine::SceneCamera> cameraComponent; ///< The render camera, for authoring.

    /// Where each mind of the current frame stands: its hero, or a respawn whose effect has begun.
    static std::unordered_map<sim::EntityRef, sim::EntityRef, EntityRefHash> mapMindsToPhysicalEntities;

    /// Refills `mapMindsToPhysicalEntities` from the current frame.
    static void RefreshMap();
    /// The mind the running mode wants the camera on; the empty mind for none.
    static sim::EntityRefMind PickFocus();
    /// Whether the follow point sticks to `target`: snapped already, or closer than one step of the chase.
    [[nodiscard]] bool ShouldSnapToPlayer(glm::vec3 target) const;
    /// The virtual camera on this object, or null.
    [[nodiscard]] engine::VirtualCamera* virtualCamera() const;

    [[nodiscard]] engine::Object* FollowObject() const { return followObject_.Get(); }
    [[nodiscard]] bool IsSnapped() const { return isSnappedToPlayer_; }
    [[nodiscard]] float Speed() const { return speed_; }
    /// One frame of the chase toward `target`, `frameTime` seconds long.
    void Chase(engine::Object* focusView, glm::vec3 target, float frameTime);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Handle<engine::Object> followObject_;
    engine::Handle<engine::Object> focusViewObject_;
    bool initialized_ = false;
    bool isSnappedToPlayer_ = false;
    float speed_ = 0;
};

} // namespace client
