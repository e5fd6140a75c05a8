#pragma once

#include "sim/state/collision.h"
#include "sim/state/collision_pair_set.h"
#include "sim/state/not_shared_between_frames.h"
#include "sim/state/signals.h"
#include "sim/state/system_base.h"

#include <memory>
#include <optional>
#include <vector>

/// The 21 systems of the tick, in list order. The work of the systems that belong to the game rules and the
/// behaviour layers is defined with those layers; this header fixes their names and positions.
namespace sim {

class Frame;

/// Position 0. A slot names its template by asset id, the same on every peer and in every re-simulation, so no
/// handle needs freeing after a rollback. What stays is the guard: a session never simulates a frame older than
/// the last verified one, and one that did would mix thrown-away results into confirmed state.
class GCHandles final : public SystemBase {
public:
    /// Starts counting from the frame the match starts on.
    void OnInit() override;
    /// Throws "We have rolled back to before a verified frame" for a frame older than the last verified one, and
    /// moves the mark up to a verified frame.
    void Update() override;
    /// The number of the last verified frame seen (or of the starting frame).
    [[nodiscard]] std::int32_t StartingFrame() const { return startingFrame_; }

private:
    std::int32_t startingFrame_ = 0;
};

/// Position 1: the before-frame hook of every enabled system, in list order.
class RunBeforeFrame final : public SystemBase {
public:
    void Update() override;
};

/// Positions 2, 4 and 12: the contacts of a tick around the physics step. Each unordered pair of main objects
/// (an auxiliary collider counts as its parent) is handled once per tick, both sides may veto it, and the pairs
/// whose behaviours need the first-contact test are remembered in the globals for the next tick.
class CollisionHandler final : public SystemBase,
                               public ISignalOnCollisionDynamic,
                               public ISignalOnCollisionStatic,
                               public ISignalOnTriggerDynamic,
                               public ISignalOnTriggerStatic {
public:
    using IsFirstCollisionFrame = sim::IsFirstCollisionFrame;
    class BeforeCollisions;
    class AfterCollisions;

    /// The handler and its two companions around one shared list of the tick's saved pairs.
    static std::vector<std::unique_ptr<SystemBase>> Create();

    CollisionHandler();
    void OnInit() override;
    void BeforeFrame() override;
    void Update() override {}
    void OnCollisionDynamic(DynamicCollisionInfo info) override;
    void OnCollisionStatic(StaticCollisionInfo info) override;
    void OnTriggerDynamic(DynamicCollisionInfo info) override;
    void OnTriggerStatic(StaticCollisionInfo info) override;

    /// Handles one report of the physics step; false when the contact is to be ignored.
    bool DoCollision(const Object& a, const Object& b);
    /// An auxiliary collider's parent while it exists (nothing once it is gone); every other object itself.
    static std::optional<Object> MapToMainObject(const Object& x);
    /// True when either side vetoes, a asked first.
    static bool IgnoreCollision(const Object& a, const Object& b);
    /// Whether the canonical pair was saved in the previous tick.
    static bool CollidedLastFrame(const Object& a, const Object& b);
    [[nodiscard]] const std::vector<Collision>& collisionsToSave() const { return *collisionsToSave_; }

private:
    using PairSet = CollisionPairSet;
    /// The pairs a tick may meet before the tick's lists first grow: far above the busiest bot matches, so that
    /// a warm tick allocates nothing.
    static constexpr std::size_t PairsWithoutGrowing = 1024;

    std::shared_ptr<std::vector<Collision>> collisionsToSave_ = std::make_shared<std::vector<Collision>>();
    std::unique_ptr<NotSharedBetweenFrames::Instance<PairSet>> allCollisionsThisFrame_;
};

class CollisionHandler::BeforeCollisions final : public SystemBase {
public:
    explicit BeforeCollisions(std::shared_ptr<std::vector<Collision>> list)
        : collisionsInCurrentFrame_(std::move(list)) {}
    void Update() override { collisionsInCurrentFrame_->clear(); }

private:
    std::shared_ptr<std::vector<Collision>> collisionsInCurrentFrame_;
};

class CollisionHandler::AfterCollisions final : public SystemBase {
public:
    explicit AfterCollisions(std::shared_ptr<std::vector<Collision>> list)
        : collisionsInCurrentFrame_(std::move(list)) {}
    /// Copies the tick's saved pairs into the globals, at most 64, with a warning beyond.
    void Update() override;

private:
    std::shared_ptr<std::vector<Collision>> collisionsInCurrentFrame_;
};

/// Position 3: the kit's 2D physics step over the frame's scene. Each contact is raised as a collision or trigger
/// signal, dynamic or static; a receiver that marks it ignored keeps the physics from resolving it.
class PhysicsStep final : public SystemBase {
public:
    void Update() override;
};

/// Position 6: seeds the game's generator at game start and steps it once per tick.
class IterateRandom final : public SystemBase {
public:
    void OnInit() override;
    void Update() override;
};

/// Position 7: the behaviour slots of the map's static colliders.
class Statics final : public SystemBase {
public:
    void OnInit() override;
    void BeforeFrame() override;
    void Update() override;
};

class Visibility;

/// Position 8: the brush visibility model, rebuilt from the frame every simulated tick. The model belongs to the
/// session whose systems these are.
class VisibilitySystem final : public SystemBase {
public:
    VisibilitySystem();
    ~VisibilitySystem() override;
    void Update() override;
    [[nodiscard]] Visibility& Model() { return *model_; }

private:
    std::unique_ptr<Visibility> model_;
};

/// Position 9: spreads the training bots over the ticks on which they think, then updates every mind.
class Minds final : public SystemBase {
public:
    void Update() override;
};

/// Position 10: no tick work; runs a dead entity's on-death behaviours.
class HealthSystem final : public SystemBase, public ISignalObjectDied {
public:
    void Update() override {}
    /// An error in one on-death behaviour is logged and the others still run, so the death reaches the mode.
    void ObjectDied(Frame& f, EntityRef what, EntityRefMind killer) override;
};

/// Position 11: effects, input, turning, movement and abilities of every character.
class Characters final : public SystemBase, public ISignalObjectDied, public ISignalTakeHit {
public:
    void OnInit() override;
    void OnDisabled() override;
    void BeforeFrame() override;
    void Update() override;
    void ObjectDied(Frame& f, EntityRef what, EntityRefMind killer) override;
    void TakeHit(Frame& f, EntityRefCharacter who) override;
};

/// Position 13: starts the running mode once its players are in, ticks it, turns due pending spawns into heroes
/// and hands deaths and revives to the mode.
class GameRulesSystem final : public SystemBase,
                              public ISignalObjectDied,
                              public ISignalReviveCompletedWithCharacterInfo {
public:
    void OnInit() override;
    void Update() override;
    void ObjectDied(Frame& f, EntityRef what, EntityRefMind killer) override;
    void ReviveCompletedWithCharacterInfo(Frame& f, EntityRefResurrectionPoint resPoint, EntityRefCharacter reviver,
                                          EntityRefCharacter revived) override;
    /// Names the configured mode in the globals and asks it to start; true once it has.
    static bool Initialize();
};

/// Position 14: revive points: lifetimes, activation and the revive.
class ResurrectionPoints final : public SystemBase {
public:
    void BeforeFrame() override;
    void Update() override;
};

/// Position 15: the behaviour slots of every active object.
class ActiveObjects final : public SystemBase {
public:
    void OnDisabled() override;
    void BeforeFrame() override;
    void Update() override;
};

/// Position 16: turns entity signals into events for the view.
class EntitySignalEvents final : public SystemBase,
                                 public ISignalOnCharacterCreated,
                                 public ISignalOnCharacterDestroy,
                                 public ISignalOnActiveObjectDestroy,
                                 public ISignalOnResurrectionPointCreated,
                                 public ISignalOnResurrectionPointDestroy,
                                 public ISignalReviveCompleted,
                                 public ISignalReviveCompletedWithCharacterInfo,
                                 public ISignalTakeHit {
public:
    void Update() override {}
    void OnCharacterCreated(Frame& f, Character* entity) override;
    void OnCharacterDestroy(Frame& f, Character* entity) override;
    void OnActiveObjectDestroy(Frame& f, ActiveObject* entity) override;
    void OnResurrectionPointCreated(Frame& f, ResurrectionPoint* entity) override;
    void OnResurrectionPointDestroy(Frame& f, ResurrectionPoint* entity) override;
    void ReviveCompleted(Frame& f, EntityRefResurrectionPoint resPoint) override;
    void ReviveCompletedWithCharacterInfo(Frame& f, EntityRefResurrectionPoint resPoint, EntityRefCharacter reviver,
                                          EntityRefCharacter revived) override;
    void TakeHit(Frame& f, EntityRefCharacter who) override;
};

/// Position 17: ends the behaviours in a dying owner's slots.
class DestroyBehaviorComponents final : public SystemBase,
                                        public ISignalOnCharacterDestroy,
                                        public ISignalOnActiveObjectDestroy {
public:
    void Update() override {}
    void OnCharacterDestroy(Frame& f, Character* entity) override;
    void OnActiveObjectDestroy(Frame& f, ActiveObject* entity) override;
};

/// Position 18: the destroy hook of a dying behaviour state's template.
class BehaviorOnDestroyCallbacks final : public SystemBase, public ISignalOnEntityDestroy {
public:
    void Update() override {}
    /// Throws NullReferenceError for a behaviour state whose template names no asset.
    void OnEntityDestroy(Entity* entity) override;
};

/// Position 19: keeps auxiliary colliders with their parents and removes those whose parent is gone.
class AuxiliaryColliders final : public SystemBase {
public:
    void Update() override;
};

/// Position 20: the kit's animator update; no entity has an animator.
class AnimatorSystem final : public SystemBase {
public:
    void Update() override {}
};

class RuntimeConfig;
class SimulationConfig;

/// The list of the tick, the same for every map and mode.
class SystemSetup {
public:
    static SystemList CreateSystems(const RuntimeConfig* gameConfig, const SimulationConfig* simulationConfig);
};

} // namespace sim
