/*
 * Implements the systems around a tick's gameplay: contact filtering, random numbers, behaviours
 * of static objects, entity events and cleanup. It also sets the order in which all systems run. A
 * contact goes from PhysicsStep through the frame's signals to CollisionHandler, which filters it
 * and calls back both objects; AfterCollisions then stores the saved pairs in the globals, where
 * the next frame looks them up. State that must roll back sits in the frame's globals, while
 * buffers and the rollback check's mark live in the systems.
 */
#include "sim/state/systems.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace sim {
namespace {

// Turns use outside a simulated tick into an error instead of a null dereference.
Frame& CurrentFrame() {
    if (Frame::Current == nullptr) throw NullReferenceError("No frame is being simulated");
    return *Frame::Current;
}

/// Whether the character's health state has nothing left; a character without one has not died.
bool HasNoHealthLeft(Character* character) {
    const Behavior_Health* health = Entity::FindState<Behavior_Health>(&character->_entity);
    // Exactly 0 counts as nothing left, as does a negative value.
    return health != nullptr && health->Fields.remaining <= 0;
}

// Active slots may have gaps between them, so an inactive one is skipped and does not end the
// walk.
void DestroyActiveSlots(Behavior* slots, int count) {
    for (int i = 0; i < count; ++i)
        if (slots[i].active) slots[i].Destroy(false);
}

} // namespace

// Visits the whole list, so systems that run later in the tick have had their hook before the
// physics step starts. The enabled bit is read just before each call, so a hook can still switch
// off a later one.
void RunBeforeFrame::Update() {
    Frame& f = CurrentFrame();
    for (const auto& system : f.Systems())
        if (f.SystemIsEnabled(system.get())) system->BeforeFrame();
}

// Answers the before system, the after system and the handler, in that order; CreateSystems picks
// them by index. All three work on the handler's one pair buffer.
std::vector<std::unique_ptr<SystemBase>> CollisionHandler::Create() {
    auto handler = std::make_unique<CollisionHandler>();
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<BeforeCollisions>(handler->collisionsToSave_));
    systems.push_back(std::make_unique<AfterCollisions>(handler->collisionsToSave_));
    // Moved last, because the two lines above still read the handler's buffer.
    systems.push_back(std::move(handler));
    return systems;
}

// The pair set is registered with the function that empties it. Both buffers get their room up
// front, so that ordinary frames needn't allocate while contacts are handled.
CollisionHandler::CollisionHandler()
    : allCollisionsThisFrame_(
          NotSharedBetweenFrames::Allocate<PairSet>(PairSet(PairsWithoutGrowing), [](PairSet& set) { set.Clear(); })) {
    collisionsToSave_->reserve(PairsWithoutGrowing);
}

// Reached through RunBeforeFrame, ahead of the physics step, so the set is ready when the first
// contact arrives.
void CollisionHandler::BeforeFrame() {
    allCollisionsThisFrame_->Initialize();
}

// Runs inside the physics step. A false answer from DoCollision makes the step drop this contact.
void CollisionHandler::OnCollisionDynamic(DynamicCollisionInfo info) {
    if (!DoCollision(Object::Dynamic(info.EntityA->EntityRef()), Object::Dynamic(info.EntityB->EntityRef())))
        info.SetIgnoreCollision(true);
}
// Triggers share the path of collisions, since DoCollision asks the objects themselves whether one
// is a trigger.
void CollisionHandler::OnTriggerDynamic(DynamicCollisionInfo info) {
    OnCollisionDynamic(info);
}
void CollisionHandler::OnCollisionStatic(StaticCollisionInfo info) {
    // The contact listener sends the collider's index plus 1, so static 0 arrives as 1 and becomes
    // Object::Static(0) here, the same number as its slot in the statics.
    if (!DoCollision(Object::Dynamic(info.Entity->EntityRef()), Object::Static(info.ColliderId - 1)))
        info.SetIgnoreCollision(true);
}
void CollisionHandler::OnTriggerStatic(StaticCollisionInfo info) {
    OnCollisionStatic(info);
}

// An auxiliary collider stands for its parent, so touching it counts as touching the parent; other
// objects answer themselves. Empty means that the parent no longer exists, and DoCollision then
// drops the contact.
std::optional<Object> CollisionHandler::MapToMainObject(const Object& x) {
    auto* collider = CastTo<AuxiliaryCollider>(x.GetEntity());
    if (collider == nullptr) return x;
    const EntityRef parent = collider->Fields.parent;
    if (!CurrentFrame().EntityExists(parent)) return std::nullopt;
    return Object::Dynamic(parent);
}

// One refusal is enough: if a accepts b but b refuses a, the pair is ignored.
bool CollisionHandler::IgnoreCollision(const Object& a, const Object& b) {
    return !a.CollidesWith(b) || !b.CollidesWith(a);
}

// Decides whether a contact stands and runs the callbacks at most once per pair and frame. If
// entity 7 and its auxiliary collider both touch entity 9, both contacts become 7 with 9; the
// first goes through, and the second fails the insert and is ignored.
bool CollisionHandler::DoCollision(const Object& rawA, const Object& rawB) {
    const auto a = MapToMainObject(rawA);
    const auto b = MapToMainObject(rawB);
    // Equal objects after mapping mean that a parent met its own auxiliary collider, or that two
    // colliders of one parent met.
    if (!a || !b || *a == *b) return false;
    const Collision pair = Collision::Create(*a, *b);
    // The pair is entered before the objects are asked, so a refused pair isn't asked again when
    // another of its colliders touches in the same frame.
    if (!allCollisionsThisFrame_->Read().Insert(pair)) return false;
    if (IgnoreCollision(*a, *b)) return false;
    const bool isTrigger = a->IsTrigger() || b->IsTrigger();
    const bool extraA = a->DoExtraChecksForCollisionEnter();
    const bool extraB = b->DoExtraChecksForCollisionEnter();
    // The search through last frame's pairs is linear, so it is made only when at least one side
    // wants the answer; otherwise both callbacks are told that it is unknown.
    const IsFirstCollisionFrame first =
        extraA || extraB ? IsFirstCollisionFrame::OfBool(!CollidedLastFrame(*a, *b)) : IsFirstCollisionFrame::Unknown();
    a->CollisionCallbacks(*b, first, isTrigger);
    b->CollisionCallbacks(*a, first, isTrigger);
    // AfterCollisions carries the saved pairs into the globals, where CollidedLastFrame finds them
    // in the next frame.
    if (first.value) collisionsToSave_->push_back(pair);
    return true;
}

void CollisionHandler::OnInit() {
    // Resetting the count empties the list, because no entry at or beyond it is read.
    CurrentFrame().Global()->CollisionsInPreviousFrameCount = 0;
}

void GCHandles::OnInit() {
    // Kept in the system and not in the frame, so a rollback doesn't undo it; that is what lets
    // Update notice one that goes too far.
    startingFrame_ = CurrentFrame().Number;
}

// The mark moves only on verified frames. After verified frame 40, the predicted frames 41 to 44
// leave it at 40; simulating 41 again passes, while a tick numbered 39 throws.
void GCHandles::Update() {
    const Frame& f = CurrentFrame();
    if (f.Number < startingFrame_) throw std::logic_error("We have rolled back to before a verified frame");
    if (f.IsVerified) startingFrame_ = f.Number;
}

bool CollisionHandler::CollidedLastFrame(const Object& a, const Object& b) {
    const globals_* g = CurrentFrame().Global();
    const Collision pair = Collision::Create(a, b);
    // The second bound keeps the index inside the array whatever the stored count says.
    for (int i = 0; i < g->CollisionsInPreviousFrameCount && i < globals_::CollisionsInPreviousFrameSize; ++i)
        if (g->CollisionsInPreviousFrame[i] == pair) return true;
    return false;
}

// Copies the pairs into the globals, since the buffer belongs to the session and would not follow
// a rollback.
void CollisionHandler::AfterCollisions::Update() {
    globals_* g = CurrentFrame().Global();
    const auto& pairs = *collisionsInCurrentFrame_;
    if (pairs.size() > globals_::CollisionsInPreviousFrameSize)
        kit::Log::Warn("Exceeded the maximum collision buffer space for frame");
    // Pairs beyond the array are dropped. One that still touches in the next frame is then taken
    // for a first contact.
    const std::size_t count = std::min<std::size_t>(pairs.size(), globals_::CollisionsInPreviousFrameSize);
    for (std::size_t i = 0; i < count; ++i) g->CollisionsInPreviousFrame[i] = pairs[i];
    g->CollisionsInPreviousFrameCount = static_cast<std::int16_t>(count);
}

namespace {

/// Turns the physics step's contacts into the frame's contact signals.
class ContactSignals final : public kit::ContactListener2D {
public:
    explicit ContactSignals(Frame& frame) : frame_(frame) {}

    // Signals return nothing, so the handlers answer through a local flag whose address travels in
    // the info. It is read once the dispatch has returned, and a handler must not keep the info
    // longer, because the flag is gone by then. True keeps the contact.
    bool OnContact(kit::PhysicsScene2D&, const kit::Contact2D& contact) override {
        bool ignore = false;
        // Only B is tested for being static, so this relies on A carrying an entity header.
        auto* a = static_cast<Entity*>(contact.A.Header);
        const auto& m = contact.Manifold;
        if (contact.B.IsStatic) {
            const StaticCollisionInfo info{a, contact.B.Index + 1, m.Point, m.Normal, m.Penetration, &ignore};
            contact.IsTrigger() ? frame_.Signals().OnTriggerStatic(info) : frame_.Signals().OnCollisionStatic(info);
        } else {
            auto* b = static_cast<Entity*>(contact.B.Header);
            const DynamicCollisionInfo info{a, b, m.Point, m.Normal, m.Penetration, &ignore};
            contact.IsTrigger() ? frame_.Signals().OnTriggerDynamic(info) : frame_.Signals().OnCollisionDynamic(info);
        }
        return !ignore;
    }

private:
    Frame& frame_;
};

} // namespace

// Without a scene the tick simply has no physics. The listener can live on the stack because
// contacts are reported while Step runs.
void PhysicsStep::Update() {
    Frame& f = CurrentFrame();
    if (f.Scene() == nullptr) return;
    ContactSignals signals(f);
    f.Scene()->Step(f.DeltaTime(), &signals);
}

void IterateRandom::OnInit() {
    Frame& f = CurrentFrame();
    // The seed comes from the configuration that all peers share, and the generator sits in the
    // globals, so its sequence is the same everywhere and rolls back with the frame. The cast
    // keeps the bits: a seed of -1 becomes 4294967295.
    f.Global()->Rand.Seed2RersRs(static_cast<std::uint32_t>(f.RuntimeConfig()->Seed));
}

void IterateRandom::Update() {
    // The number drawn is discarded; the step moves the generator on even in ticks where nothing
    // else draws.
    CurrentFrame().Global()->Rand.Rand2RersRs();
}

// A collider's index is also its slot, so colliders that are passed over leave a gap instead of
// moving the later ones up. Colliders beyond the size of the array get no behaviour.
void Statics::OnInit() {
    Frame& f = CurrentFrame();
    const kit::Map* map = f.Map();
    if (map == nullptr) return;
    const int count = std::min<int>(static_cast<int>(map->StaticColliders.size()), globals_::staticsSize);
    for (int i = 0; i < count; ++i) {
        const auto& collider = map->StaticColliders[static_cast<std::size_t>(i)];
        // A collider without a GUID, or with one that finds no asset, is passed over silently; an
        // asset of the wrong type is logged.
        kit::Asset* asset = collider.AssetGuid.empty() ? nullptr : Assets().ByGuid(collider.AssetGuid);
        if (asset == nullptr) continue;
        auto* behaviour = dynamic_cast<BehaviorTemplate*>(asset);
        if (behaviour == nullptr) {
            kit::Log::Warn("static collider " + collider.Name + " has an asset that isn't a BehaviorTemplate");
            continue;
        }
        Behavior::Initialize(&f.Global()->statics[i], behaviour, Object::Static(i));
    }
}

void Statics::BeforeFrame() {
    Frame& f = CurrentFrame();
    const int count = std::min(f.StaticCount(), globals_::staticsSize);
    for (int i = 0; i < count; ++i)
        if (f.Global()->statics[i].active) f.Global()->statics[i].BeforeFrame();
}

// The active flag is read when the loop reaches the slot, so a static switched off by an earlier
// one's update is skipped in the same tick.
void Statics::Update() {
    Frame& f = CurrentFrame();
    const int count = std::min(f.StaticCount(), globals_::staticsSize);
    for (int i = 0; i < count; ++i)
        if (f.Global()->statics[i].active) f.Global()->statics[i].Update(Object::Static(i));
}

void EntitySignalEvents::OnCharacterCreated(Frame& f, Character* entity) {
    (void)f;
    CurrentFrame().Events().CharacterCreated(entity->GetRef());
}

void EntitySignalEvents::OnCharacterDestroy(Frame& f, Character* entity) {
    (void)f;
    Frame& current = CurrentFrame();
    // The event gets the entity itself, as a ref to it would soon lead nowhere. The health test
    // separates a death from a removal with health left.
    current.Events().CharacterDestroyed(current.IsVerified, HasNoHealthLeft(entity), *entity);
}

void EntitySignalEvents::OnActiveObjectDestroy(Frame& f, ActiveObject* entity) {
    (void)f;
    // If no registry is active or it doesn't know the id, the event carries an empty ref instead
    // of one that can't be resolved.
    AssetRef<AbilityEffectData> data = entity->Fields.Template;
    if (auto* registry = kit::AssetRegistry::Active(); registry == nullptr || registry->ById(data._id) == nullptr)
        data = {};
    CurrentFrame().Events().ActiveObjectDestroyed(entity->Transform2D.Position, entity->Transform2D.Rotation, data);
}

void EntitySignalEvents::OnResurrectionPointCreated(Frame& f, ResurrectionPoint* entity) {
    (void)f;
    CurrentFrame().Events().ResurrectionPointCreated(entity->GetRef());
}

void EntitySignalEvents::OnResurrectionPointDestroy(Frame& f, ResurrectionPoint* entity) {
    (void)f;
    CurrentFrame().Events().ResurrectionPointDestroyed(*entity);
}

void EntitySignalEvents::ReviveCompleted(Frame& f, EntityRefResurrectionPoint resPoint) {
    (void)f;
    Frame& current = CurrentFrame();
    ResurrectionPoint* point = current.GetResurrectionPoint(resPoint);
    // The signal brings only a ref, but the event needs the point itself, so a stale ref is an
    // error and not skipped.
    if (point == nullptr) throw NullReferenceError("ReviveCompleted of a revive point that does not exist");
    current.Events().ReviveCompleted(current.IsVerified, *point);
}

void EntitySignalEvents::ReviveCompletedWithCharacterInfo(Frame& f, EntityRefResurrectionPoint resPoint,
                                                          EntityRefCharacter reviver, EntityRefCharacter revived) {
    (void)f;
    Frame& current = CurrentFrame();
    ResurrectionPoint* point = current.GetResurrectionPoint(resPoint);
    if (point == nullptr) throw NullReferenceError("ReviveCompleted of a revive point that does not exist");
    current.Events().ReviveCompletedWithCharacterInfo(current.IsVerified, *point, reviver, revived);
}

void EntitySignalEvents::TakeHit(Frame& f, EntityRefCharacter who) {
    (void)f;
    Frame& current = CurrentFrame();
    current.Events().TakeHit(current.IsVerified, who);
}

// Runs on the destroy signal, while the effect slots can still be read, so that each active effect
// is destroyed along with its character.
void DestroyBehaviorComponents::OnCharacterDestroy(Frame& f, Character* entity) {
    (void)f;
    DestroyActiveSlots(entity->Fields.Effects, CharacterFields::EffectsSize);
}

void DestroyBehaviorComponents::OnActiveObjectDestroy(Frame& f, ActiveObject* entity) {
    (void)f;
    DestroyActiveSlots(entity->Fields.Components, ActiveObjectFields::ComponentsSize);
}

// An entity without a behaviour component needs no callback. Id 0 means no template and is tested
// before the lookup; a component whose template is missing throws.
void BehaviorOnDestroyCallbacks::OnEntityDestroy(Entity* entity) {
    BehaviorComponent* component = Entity::GetBehaviorComponent(entity);
    if (component == nullptr) return;
    BehaviorTemplate* template_ = component->_template._id != 0 ? component->_template.Asset() : nullptr;
    if (template_ == nullptr) throw NullReferenceError("Behavior state without a template");
    template_->OnDestroy(entity);
}

// Makes each auxiliary collider follow its active object. The system stands after ActiveObjects,
// so it copies this tick's pose, which the physics step meets in the next tick.
void AuxiliaryColliders::Update() {
    Frame& f = CurrentFrame();
    auto colliders = f.GetAllAuxiliaryColliders();
    while (colliders.Next()) {
        AuxiliaryCollider* collider = colliders.Current;
        const ActiveObject* parent = f.GetActiveObject(collider->Fields.parent);
        // The collider goes with its parent. Until this runs, MapToMainObject already drops the
        // contacts of a collider whose parent is gone.
        if (parent == nullptr) {
            f.DestroyAuxiliaryCollider(collider->GetRef());
            continue;
        }
        const kit::FP rotation = parent->Transform2D.Rotation;
        // The offset turns with the parent: if the rotation takes (1, 0) to (0, 1), a parent at
        // (5, 2) puts the collider at (5, 3).
        collider->Transform2D.Position =
            parent->Transform2D.Position + kit::FPMath::Rotate(collider->Fields.offsetFromParentPosition, rotation);
        collider->Transform2D.Rotation = rotation + collider->Fields.offsetFromParentRotation;
    }
}

// The list's order is both the running order of a tick and the order in which systems receive a
// signal, so moving a line changes the simulation. Neither configuration is read, so the list is
// the same for every match.
SystemList SystemSetup::CreateSystems(const RuntimeConfig* gameConfig, const SimulationConfig* simulationConfig) {
    (void)gameConfig, (void)simulationConfig;
    auto collisions = CollisionHandler::Create();
    SystemList systems;
    systems.push_back(std::make_unique<GCHandles>());
    systems.push_back(std::make_unique<RunBeforeFrame>());
    // The step must stay between the before and after systems: it produces the contacts whose
    // pairs the after system then stores.
    systems.push_back(std::move(collisions[0]));
    systems.push_back(std::make_unique<PhysicsStep>());
    systems.push_back(std::move(collisions[1]));
    systems.push_back(std::make_unique<NotSharedBetweenFrames::ClearAllOnEveryFrame>());
    systems.push_back(std::make_unique<IterateRandom>());
    systems.push_back(std::make_unique<Statics>());
    systems.push_back(std::make_unique<VisibilitySystem>());
    systems.push_back(std::make_unique<Minds>());
    systems.push_back(std::make_unique<HealthSystem>());
    systems.push_back(std::make_unique<Characters>());
    // Contacts reach the handler by signal during PhysicsStep, not when its turn in the list
    // comes.
    systems.push_back(std::move(collisions[2]));
    systems.push_back(std::make_unique<GameRulesSystem>());
    systems.push_back(std::make_unique<ResurrectionPoints>());
    systems.push_back(std::make_unique<ActiveObjects>());
    // Placed ahead of DestroyBehaviorComponents, so that on a character's destroy signal the event
    // reads the health state before the active effects are destroyed.
    systems.push_back(std::make_unique<EntitySignalEvents>());
    systems.push_back(std::make_unique<DestroyBehaviorComponents>());
    systems.push_back(std::make_unique<BehaviorOnDestroyCallbacks>());
    systems.push_back(std::make_unique<AuxiliaryColliders>());
    systems.push_back(std::make_unique<AnimatorSystem>());
    // Done once the list is complete, so that each index equals the position: PhysicsStep gets 3.
    // The index also selects the enabled bit, so inserting a system shifts the bits of those
    // behind it.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->SetRuntimeIndex(static_cast<int>(i));
    return systems;
}

} // namespace sim
