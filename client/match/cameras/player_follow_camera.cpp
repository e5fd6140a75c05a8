#include "client/match/cameras/player_follow_camera.h"

#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/graphics/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <unordered_map>

namespace client {

void PlayerFollowCamera::Start() {
    if (!followObject_.Get()) followObject_ = &GetWorld().CreateObject("Camera follow");
}

void PlayerFollowCamera::LateUpdate() {
    SimRunner* runner = SimRunner::Default();
    sim::Frame* frame = sim::Frame::Current;
    if (runner == nullptr || !runner->GameStarted() || frame == nullptr) return;
    if (!followObject_.Get()) followObject_ = &GetWorld().CreateObject("Camera follow");
    if (auto* camera = GetObject().GetComponent<engine::VirtualCamera>()) {
        camera->follow = followObject_;
        camera->lookAt = followObject_;
    }
    std::unordered_map<sim::EntityRef, sim::EntityRef, EntityRefHash> minds;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next())
        minds[static_cast<sim::EntityRef>(heroes.Current->Fields.Mind)] = heroes.Current->_entity._ref;
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    // A respawn whose effect has begun stands for its mind in place of the body it left.
    auto spawns = frame->GetAllImpendingSpawns();
    while (updater != nullptr && spawns.Next()) {
        engine::Object* spawnView = updater->GetViewObject(spawns.Current->_entity._ref);
        const auto* effect = spawnView != nullptr ? spawnView->GetComponent<ImpendingSpawnView>() : nullptr;
        if (effect != nullptr && effect->Initialized() && effect->TimeSinceStartOfEffect() >= 0)
            minds[static_cast<sim::EntityRef>(spawns.Current->Fields.WhoToSpawn)] = spawns.Current->_entity._ref;
    }
    focus = ModePresentations::Running().PickFocus();
    engine::Object* view = nullptr;
    if (const auto found = minds.find(static_cast<sim::EntityRef>(focus)); found != minds.end() && updater != nullptr)
        view = updater->GetViewObject(found->second);
    if (view == nullptr) {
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
    if (focusView != focusViewObject_.Get()) {
        isSnappedToPlayer_ = false;
        speed_ = 0;
        focusViewObject_ = focusView;
    }
    engine::Object* point = followObject_.Get();
    if (point == nullptr) return;
    if (!initialized_) {
        point->SetPosition(target);
        initialized_ = true;
        isSnappedToPlayer_ = true;
        return;
    }
    if (isSnappedToPlayer_) {
        point->SetPosition(target);
        return;
    }
    speed_ = std::min(speed_ + accel * frameTime, maxSpeed);
    const glm::vec3 delta = target - point->Position();
    if (glm::length(delta) < speed_) {
        point->SetPosition(target);
        isSnappedToPlayer_ = true;
        return;
    }
    point->SetPosition(point->Position() + glm::normalize(delta) * speed_);
}

} // namespace client
