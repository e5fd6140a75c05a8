/*
 * Keeps the table `activeViews_` of entity views in step with the simulation. The runner's
 * `updateView` event reaches `UpdateViews`, which runs a verified and then a predicted pass to
 * create or confirm views, destroys those neither pass confirmed, and places the rest.
 * `activeEntities_` and `removeEntities_` hold the working data of a single update, while
 * `activeViews_` lasts between updates. `sim::Frame::Current` is shared static state, so it is
 * switched to the frame being read and set again afterwards.
 */
#include "client/match/views/entity_view_updater.h"

#include "client/match/views/entity_bound_views.h"
#include "client/match/views/entity_view_asset.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"
#include "sim/game/characters/character.h"
#include "sim/state/entity.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

engine::Handle<EntityViewUpdater>& InstanceHandle() {
    static engine::Handle<EntityViewUpdater> updater;
    return updater;
}

const EntityViewAsset* ViewAssetOf(std::int32_t viewId) {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    if (viewId == 0 || registry == nullptr) return nullptr;
    return EntityViewAsset::Of(registry->ById(viewId));
}

/// The fraction of the way to close in one frame: frame time over the smoothing time, at most 1.
float SmoothingStep(float frameTime, float smoothing) {
    // The negated test also catches a NaN smoothing time; 1 jumps straight to the target.
    if (!(smoothing > 0) || !std::isfinite(frameTime)) return 1;
    // With 0.1 s of smoothing, a 0.016 s frame closes 0.16 of the gap; a 0.25 s frame gives 2.5,
    // held at 1.
    return std::clamp(frameTime / smoothing, 0.0f, 1.0f);
}

} // namespace

glm::vec3 GroundPoint(kit::FPVector2 point) {
    return {point.X.AsFloat(), 0, point.Y.AsFloat()};
}

// The minus follows from plane y becoming world z: a quarter turn takes (1, 0) to (0, 1) in the
// plane, so (1, 0, 0) must go to (0, 0, 1), which is a negative turn about the vertical axis.
glm::quat GroundRotation(kit::FP radians) {
    return glm::angleAxis(-radians.AsFloat(), glm::vec3(0, 1, 0));
}

void EntityViewRoot::Start() {
    if (EntityRef == sim::EntityRef::None)
        engine::Logger::Warn("EntityViewRoot on \"" + GetObject().Name() + "\" shows no entity");
}

EntityViewUpdater* EntityViewUpdater::Instance() {
    return InstanceHandle().Get();
}

void EntityViewUpdater::OnCreate() {
    // The first updater wins; returning here skips the base `OnCreate` and the subscription, so a
    // duplicate drives no views.
    if (InstanceHandle().Get() != nullptr) {
        GetWorld().Destroy(GetObject());
        return;
    }
    InstanceHandle() = this;
    activeViews_.reserve(256);
    activeEntities_.reserve(256);
    removeEntities_.reserve(256);
    SimCallbackBehaviour::OnCreate();
    // A scene made for a game that is already running joins it at once.
    if (SimRunner* runner = SimRunner::Default(); runner != nullptr && runner->GameStarted()) AddCallback(*runner);
}

void EntityViewUpdater::OnDestroy() {
    // A duplicate being destroyed must not clear the slot of the first updater.
    if (InstanceHandle().Address() == this) InstanceHandle() = nullptr;
    RemoveCallback();
    DestroyAll();
}

void EntityViewUpdater::AddCallback(SimRunner& game) {
    // Creation, game start and scene load can each lead here, so the old subscription goes first
    // and one pass runs per event.
    RemoveCallback();
    engine::Handle<SimRunner> runner = &game;
    updateView_ = SimRunner::Callbacks().updateView.Subscribe([this, runner](SimRunner& raised) {
        // The event is common to all runners; others than the one subscribed for are ignored.
        if (&raised == runner.Get()) OnUpdateView(raised);
    });
    removeCallback = [this] {
        updateView_ = {};
        // Must stay last: emptying the function from inside itself destroys this lambda and its
        // captured `this`.
        removeCallback = nullptr;
    };
}

void EntityViewUpdater::OnUpdateView(SimRunner& runner) {
    UpdateViews({runner.Verified(), runner.Predicted(), runner.PredictedPrevious(), runner.InterpolationFactor()},
                GetWorld().Clock().deltaTime);
}

void EntityViewUpdater::RemoveCallback() {
    if (removeCallback) removeCallback();
}

void EntityViewUpdater::OnGameStarted(SimRunner& runner) {
    AddCallback(runner);
}

// Only the passes stop during a load; the table keeps its views, unlike in `OnGameDestroyed`.
void EntityViewUpdater::OnSceneLoadBegin(SimRunner&) {
    RemoveCallback();
}

void EntityViewUpdater::OnSceneLoadDone(SimRunner& runner) {
    AddCallback(runner);
}

void EntityViewUpdater::OnGameDestroyed(SimRunner&) {
    RemoveCallback();
    DestroyAll();
}

// Destroys objects directly, because `DestroyViewObject` erases from the table and would break
// this loop; its overrides therefore do not run here.
void EntityViewUpdater::DestroyAll() {
    for (auto& [entity, view] : activeViews_)
        if (EntityViewRoot* root = view.root.Get()) GetWorld().Destroy(root->GetObject());
    activeViews_.clear();
}

engine::Object* EntityViewUpdater::GetViewObject(sim::EntityRef entity) const {
    const auto found = activeViews_.find(entity);
    if (found == activeViews_.end() || found->second.root.Get() == nullptr) return nullptr;
    return &found->second.root.Get()->GetObject();
}

EntityViewRoot* EntityViewUpdater::Unregister(sim::EntityRef entity) {
    const auto found = activeViews_.find(entity);
    if (found == activeViews_.end()) {
        engine::Logger::Warn(kit::Format("Destroyed entity was not found in table: {0}", entity.ToString()));
        return nullptr;
    }
    // Read before the erase, which destroys the entry. The result is null without a warning when
    // the object is already gone.
    EntityViewRoot* view = found->second.root.Get();
    activeViews_.erase(found);
    return view;
}

void EntityViewUpdater::DestroyViewObject(sim::EntityRef entity) {
    if (EntityViewRoot* view = Unregister(entity)) GetWorld().Destroy(view->GetObject());
}

EntityViewRoot* EntityViewUpdater::CreateViewObject(sim::Frame& frame, sim::Entity& entity, const EntityViewAsset* view,
                                                    EntityViewCreateBehaviour behaviour) {
    // Both passes may offer the same entity; this lets only the pass that matches the asset build
    // its view.
    if (view == nullptr || view->CreateBehaviour() != behaviour) return nullptr;
    engine::Object& object = view->Build(GetWorld());
    auto* root = object.GetComponent<EntityViewRoot>();
    if (root == nullptr) root = &object.AddComponent<EntityViewRoot>();
    root->CreateBehaviour = behaviour;
    sim::Frame* previous = sim::Frame::Current;
    sim::Frame::Current = &frame;
    // Starts the object at its entity's pose, so that smoothing does not slide it in from where
    // the template put it.
    if (const kit::Transform2D* pose = sim::Entity::GetTransform2D(&entity)) {
        object.SetPosition(GroundPoint(pose->Position));
        object.SetRotation(GroundRotation(pose->Rotation));
    }
    AttachEntityBoundViews(object, entity);
    sim::Frame::Current = previous;
    root->AssetGuid = view->Guid();
    root->EntityRef = entity._ref;
    // Overwrites any entry without destroying its object, so an old view must be removed first, as
    // `CreateEntityIfNeeded` does. The entry's own GUID allows comparing assets after the root is
    // gone.
    activeViews_[entity._ref] = {root, behaviour, root->AssetGuid};
    return root;
}

void EntityViewUpdater::SetTeleportOnce() {
    // `TeleportAlways` is left alone, since `UpdateViews` turns `TeleportOnce` into `Interpolate`
    // when it ends.
    if (Interpolation == InterpolationBehaviour::Interpolate) Interpolation = InterpolationBehaviour::TeleportOnce;
}

void EntityViewUpdater::CreateEntityIfNeeded(sim::Frame& frame, sim::Entity& entity, std::int32_t viewId,
                                             EntityViewCreateBehaviour behaviour) {
    const EntityViewAsset* view = ViewAssetOf(viewId);
    if (const auto found = activeViews_.find(entity._ref); found != activeViews_.end()) {
        const ActiveView& existing = found->second;
        // The view belongs to the other pass, which alone may confirm or replace it.
        if (existing.createBehaviour != behaviour) return;
        if (view != nullptr && existing.assetGuid == view->Guid()) {
            activeEntities_.insert(entity._ref);
            return;
        }
        // The asset changed or is gone. A verified view whose new asset is predicted is replaced
        // within the same update; in the other direction the verified pass has already run, so the
        // new view waits for a later update. `existing` refers to the entry erased here and must
        // not be used below.
        DestroyViewObject(entity._ref);
    }
    if (CreateViewObject(frame, entity, view, behaviour) != nullptr) activeEntities_.insert(entity._ref);
}

void EntityViewUpdater::UpdateViews(const PublishedFrames& frames, float frameTime) {
    if (frames.predicted != nullptr) {
        activeEntities_.clear();
        sim::Frame* previous = sim::Frame::Current;
        const auto pass = [this](sim::Frame* frame, EntityViewCreateBehaviour behaviour) {
            if (frame == nullptr) return;
            sim::Frame::Current = frame;
            const auto views = frame->GetAllViews();
            for (int i = 0; i < views->Count(); ++i)
                CreateEntityIfNeeded(*frame, *(*views)[i].Entity, (*views)[i].View->_view, behaviour);
        };
        pass(frames.verified, EntityViewCreateBehaviour::Verified);
        pass(frames.predicted, EntityViewCreateBehaviour::NonVerified);
        sim::Frame::Current = frames.predicted;
        // Collected first, because destroying a view erases it from the table being walked.
        removeEntities_.clear();
        for (const auto& [entity, view] : activeViews_)
            if (!activeEntities_.contains(entity)) removeEntities_.push_back(entity);
        for (sim::EntityRef entity : removeEntities_) DestroyViewObject(entity);
        for (auto& [entity, view] : activeViews_)
            if (EntityViewRoot* root = view.root.Get()) Place(*root, frames, frameTime);
        // Runs after every `Place`, since effects copy the pose their hero was just drawn with.
        PlaceEffectsOnTheirHeroes(*frames.predicted);
        // When no frame was current before, the predicted one stays current for later code.
        sim::Frame::Current = previous != nullptr ? previous : frames.predicted;
    }
    if (Interpolation == InterpolationBehaviour::TeleportOnce) Interpolation = InterpolationBehaviour::Interpolate;
}

void EntityViewUpdater::PlaceEffectsOnTheirHeroes(sim::Frame& frame) const {
    sim::Frame::Current = &frame;
    auto heroes = frame.GetAllCharacters();
    while (heroes.Next()) {
        const engine::Object* hero = GetViewObject(heroes.Current->_entity._ref);
        if (hero == nullptr) continue;
        for (const sim::Behavior* slot : sim::CharacterOps::ActiveEffects(heroes.Current))
            if (engine::Object* effect = GetViewObject(slot->state)) {
                effect->SetPosition(hero->Position());
                effect->SetRotation(hero->Rotation());
            }
    }
}

void EntityViewUpdater::Place(EntityViewRoot& view, const PublishedFrames& frames, float frameTime) const {
    sim::Frame::Current = frames.predicted;
    sim::Entity* entity = frames.predicted->GetEntity(view.EntityRef);
    const kit::Transform2D* pose = entity != nullptr ? sim::Entity::GetTransform2D(entity) : nullptr;
    // An entity missing from the predicted frame, possible for a verified view, leaves the view
    // where it was.
    if (pose == nullptr) return;
    glm::vec3 target = GroundPoint(pose->Position);
    const kit::FP rotation = pose->Rotation;
    if (frames.predictedPrevious != nullptr) {
        sim::Frame::Current = frames.predictedPrevious;
        sim::Entity* before = frames.predictedPrevious->GetEntity(view.EntityRef);
        if (const kit::Transform2D* old = before != nullptr ? sim::Entity::GetTransform2D(before) : nullptr) {
            // From x 2 to x 3 at factor 0.25 the target is 2.25. An entity absent from the
            // previous frame keeps its predicted position as target.
            const float t = std::clamp(static_cast<float>(frames.interpolationFactor), 0.0f, 1.0f);
            target = glm::mix(GroundPoint(old->Position), target, t);
        }
        sim::Frame::Current = frames.predicted;
    }
    engine::Object& object = view.GetObject();
    const bool smooth = Interpolation == InterpolationBehaviour::Interpolate;
    if (smooth && view.InterpolatePositionSpeed > 0)
        target = glm::mix(object.Position(), target, SmoothingStep(frameTime, view.InterpolatePositionSpeed));
    object.SetPosition(target);
    glm::quat turn = GroundRotation(rotation);
    if (smooth && view.InterpolateRotationSpeed > 0) {
        const glm::quat from = object.Rotation();
        const float t = SmoothingStep(frameTime, view.InterpolateRotationSpeed);
        // A quaternion and its negative are the same rotation; flipping the sign takes the shorter
        // way round. Blending by component shortens the result, hence the normalizing.
        const glm::quat to = glm::dot(from, turn) < 0 ? -turn : turn;
        turn = glm::normalize(glm::quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                        from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
    }
    object.SetRotation(turn);
}

} // namespace client
