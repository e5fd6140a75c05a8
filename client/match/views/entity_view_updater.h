#pragma once

#include "client/match/sim_runner.h"
#include "client/match/views/entity_view_root.h"
#include "platform/engine/scene/handle.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/entity_ref.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace sim {
class Frame;
}

namespace client {

class EntityViewAsset;

/// Entity references as keys of the client's tables.
struct EntityRefHash {
    std::size_t operator()(sim::EntityRef ref) const { return static_cast<std::size_t>(ref.GetHashCode()); }
};

enum class InterpolationBehaviour : std::int32_t { Interpolate = 0, TeleportOnce = 1, TeleportAlways = 2 };
BOOST_DESCRIBE_ENUM(InterpolationBehaviour, Interpolate, TeleportOnce, TeleportAlways)

/// The simulation frames a view pass reads.
struct PublishedFrames {
    sim::Frame* verified = nullptr;
    sim::Frame* predicted = nullptr;
    sim::Frame* predictedPrevious = nullptr;
    double interpolationFactor = 0; ///< 0 to 1 of a tick since the predicted frame.
};

/// A simulation plane point (x, y) on the ground at (x, 0, y), and a plane angle (radians, counter-clockwise)
/// as the rotation about the vertical axis by minus the angle.
glm::vec3 GroundPoint(kit::FPVector2 point);
glm::quat GroundRotation(kit::FP radians);

/// Keeps one view object per entity with a view: made when the entity is first seen (in the verified pass for
/// verified views, in the predicted pass for the others), replaced when its view asset changes, moved every
/// rendered frame between the last two predicted frames, and destroyed once no pass confirms its entity.
class EntityViewUpdater : public SimCallbackBehaviour {
public:
    InterpolationBehaviour Interpolation = InterpolationBehaviour::Interpolate;

    /// The scene's updater, or null.
    static EntityViewUpdater* Instance();

    /// The view object of the entity, or null.
    engine::Object* GetViewObject(sim::EntityRef entity) const;
    /// Forgets the entity's view without destroying it, so that its owner can let it play out; logs "Destroyed
    /// entity was not found in table: {0}" when it has none. Gives the forgotten view.
    EntityViewRoot* Unregister(sim::EntityRef entity);
    /// Forgets the entity's view and destroys its object.
    virtual void DestroyViewObject(sim::EntityRef entity);
    /// A new view for the entity from the view asset, or null when the asset follows the other frame.
    virtual EntityViewRoot* CreateViewObject(sim::Frame& frame, sim::Entity& entity, const EntityViewAsset* view,
                                             EntityViewCreateBehaviour behaviour);
    /// The next pass places every view exactly (unless the updater always does).
    void SetTeleportOnce();
    /// One pass over the frames, `frameTime` seconds after the last.
    void UpdateViews(const PublishedFrames& frames, float frameTime);
    [[nodiscard]] std::size_t Count() const { return activeViews_.size(); }
    /// Makes the runner's per-frame view pass call this updater until `removeCallback` is run.
    void AddCallback(SimRunner& game);
    /// Removes the per-frame view pass that `AddCallback` added, and clears itself; empty while none is added.
    std::function<void()> removeCallback;

    BOOST_DESCRIBE_CLASS(EntityViewUpdater, (), (Interpolation), (), ())

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnGameStarted(SimRunner& runner) override;
    void OnGameDestroyed(SimRunner& runner) override;
    void OnSceneLoadBegin(SimRunner& runner) override;
    void OnSceneLoadDone(SimRunner& runner) override;

private:
    void CreateEntityIfNeeded(sim::Frame& frame, sim::Entity& entity, std::int32_t viewId,
                              EntityViewCreateBehaviour behaviour);
    void Place(EntityViewRoot& view, const PublishedFrames& frames, float frameTime) const;
    /// A hero's effects share its pose in the simulation, but their views smooth differently (or not at all):
    /// each effect's view takes the pose its hero's view was just given, so a mark over a running hero stays over
    /// the hero as drawn.
    void PlaceEffectsOnTheirHeroes(sim::Frame& frame) const;
    void DestroyAll();

    /// The per-frame view pass over the runner's published frames; the one handler of `updateView` that
    /// `AddCallback` adds.
    void OnUpdateView(SimRunner& runner);
    void RemoveCallback();

    /// A registered view, with what it was made from: a view whose object someone else destroyed still counts as
    /// the entity's view until its entity is gone.
    struct ActiveView {
        engine::Handle<EntityViewRoot> root;
        EntityViewCreateBehaviour createBehaviour = EntityViewCreateBehaviour::NonVerified;
        std::string assetGuid;
    };
    std::unordered_map<sim::EntityRef, ActiveView, EntityRefHash> activeViews_;
    kit::Subscription updateView_;
    std::unordered_set<sim::EntityRef, EntityRefHash> activeEntities_;
    std::vector<sim::EntityRef> removeEntities_;
};

} // namespace client
