/*
 * Once the game has started, each late update rebuilds the map from minds to bodies, finds the
 * view of the mind the mode picks, and moves a separate follow object toward it. The virtual
 * camera follows and looks at that object rather than the hero, so a change of focus becomes a
 * chase instead of a cut. The map must be refreshed before the focus is looked up in it.
 */
#include "client/match/cameras/player_follow_camera.h"

#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <algorithm>

namespace client {

std::unordered_map<sim::EntityRef, sim::EntityRef, EntityRefHash> PlayerFollowCamera::mapMindsToPhysicalEntities;

void PlayerFollowCamera::RefreshMap() {
    // Cleared before the frame check, so without a current frame no stale entity remains.
    mapMindsToPhysicalEntities.clear();
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next())
        mapMindsToPhysicalEntities[static_cast<sim::EntityRef>(heroes.Current->Fields.Mind)] =
            heroes.Current->_entity._ref;
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    if (updater == nullptr) return;
    // A respawn whose effect has begun stands for its mind in place of the body it left.
    auto spawns = frame->GetAllImpendingSpawns();
    // Has to run after the heroes: both loops write under the mind's key, and the later write
    // wins.
    while (spawns.Next()) {
        engine::Object* spawnView = updater->GetViewObject(spawns.Current->_entity._ref);
        const auto* effect = spawnView != nullptr ? spawnView->GetComponent<ImpendingSpawnView>() : nullptr;
        if (effect != nullptr && effect->Initialized() && effect->TimeSinceStartOfEffect() >= 0)
            mapMindsToPhysicalEntities[static_cast<sim::EntityRef>(spawns.Current->Fields.WhoToSpawn)] =
                spawns.Current->_entity._ref;
    }
}

sim::EntityRefMind PlayerFollowCamera::PickFocus() {
    return ModePresentations::Running().PickFocus();
}

bool PlayerFollowCamera::ShouldSnapToPlayer(glm::vec3 target) const {
    const engine::Object* point = followObject_.Get();
    // The speed is compared directly with a distance because the chase moves the point by that
    // amount per call.
    return isSnappedToPlayer_ || (point != nullptr && glm::length(target - point->Position()) < speed_);
}

engine::VirtualCamera* PlayerFollowCamera::virtualCamera() const {
    return GetObject().GetComponent<engine::VirtualCamera>();
}

void PlayerFollowCamera::Start() {
    if (!followObject_.Get()) followObject_ = &GetWorld().CreateObject("Camera follow");
}

void PlayerFollowCamera::LateUpdate() {
    SimRunner* runner = SimRunner::Default();
    sim::Frame* frame = sim::Frame::Current;
    if (runner == nullptr || !runner->GameStarted() || frame == nullptr) return;
    if (!followObject_.Get()) followObject_ = &GetWorld().CreateObject("Camera follow");
    if (engine::VirtualCamera* camera = virtualCamera()) {
        camera->follow = followObject_;
        camera->lookAt = followObject_;
    }
    RefreshMap();
    focus = PickFocus();
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    engine::Object* view = nullptr;
    const auto found = mapMindsToPhysicalEntities.find(static_cast<sim::EntityRef>(focus));
    if (found != mapMindsToPhysicalEntities.end() && updater != nullptr) view = updater->GetViewObject(found->second);
    if (view == nullptr) {
        // Losing the view resets the chase but not `initialized_`, so when a view returns the
        // point accelerates from where it was left instead of jumping.
        if (focusViewObject_.Get() != nullptr) {
            speed_ = 0;
            isSnappedToPlayer_ = false;
        }
        focusViewObject_ = nullptr;
        return;
    }
    Chase(view, view->Position() + cameraFollowOffset, GetWorld().Clock().deltaTime);
}

void PlayerFollowCamera::Chase(engine::Object* focusView, glm::vec3 target, float frameTime) {
    // Compares view objects, not minds, so the same mind moving from its old body to a respawn
    // also restarts the chase.
    if (focusView != focusViewObject_.Get()) {
        isSnappedToPlayer_ = false;
        speed_ = 0;
        focusViewObject_ = focusView;
    }
    engine::Object* point = followObject_.Get();
    if (point == nullptr) return;
    // The first target is taken over directly; otherwise the match would open with the point
    // travelling from where it was created.
    if (!initialized_) {
        point->SetPosition(target);
        initialized_ = true;
        isSnappedToPlayer_ = true;
        return;
    }
    // Once snapped, the point copies the target however far it moves, until the focus view changes
    // or is lost.
    if (isSnappedToPlayer_) {
        point->SetPosition(target);
        return;
    }
    // Frame time scales only the growth: with an acceleration of 5 and frames of 0.02 seconds,
    // successive steps are 0.1, 0.2 and 0.3.
    speed_ = std::min(speed_ + accel * frameTime, maxSpeed);
    // Tested before moving, so that a step cannot carry the point past the target.
    if (ShouldSnapToPlayer(target)) {
        point->SetPosition(target);
        isSnappedToPlayer_ = true;
        return;
    }
    point->SetPosition(point->Position() + glm::normalize(target - point->Position()) * speed_);
}

} // namespace client
