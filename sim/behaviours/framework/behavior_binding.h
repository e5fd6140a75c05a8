#pragma once

#include "platform/kit/log.h"
#include "sim/state/behavior.h"
#include "sim/state/entities.h"
#include "sim/state/entity_kinds.h"
#include "sim/state/frame.h"
#include "sim/state/kind_fields.h"
#include "sim/state/requirements.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <string_view>

/// The typed layer between the untyped hooks of `BehaviorTemplate` and a behaviour's own logic. Attaching checks
/// the behaviour's requirements on the parent and creates its state entity; every hook then also receives that
/// state (null when the slot has none), and the destroy hook is handed the entity only when it is of the
/// behaviour's kind. The per-behaviour bases come from the behaviours' rows of the entity kinds' table.
namespace sim {

/// Whether a slot whose state could not be created is freed again. A timed behaviour without its state has no
/// timer and would act for ever; hiding and invisibility without state would hide for ever.
template <class State>
inline constexpr bool FreesSlotWithoutState = HasDuration<State>;
template <>
inline constexpr bool FreesSlotWithoutState<Behavior_Hide> = true;
template <>
inline constexpr bool FreesSlotWithoutState<Behavior_Invisible> = true;

/// The state's template as the behaviour class T, or null when it names no asset or one of another class.
template <class T, class State>
T* TemplateOf(const State* state) {
    if (state == nullptr) return nullptr;
    return dynamic_cast<T*>(state->BehaviorComponent._template.Asset());
}

/// A behaviour whose state is of kind `State`, held by `Store` while a tick runs: `Store::Current` is the store being
/// simulated, with `Create<State>()` and `Get<State>(ref)` as the frame has them.
template <class Store, class State, class... Requirements>
class TypedBehaviorIn : public BehaviorTemplate {
public:
    using BehaviorTemplate::BehaviorTemplate;
    using StateType = State;
    using Ref = typename State::Ref;

    /// The state entity that the slot names, resolved in the frame being simulated, or null. A slot that names an
    /// entity of another kind raises the invalid-cast error of typed references.
    static State* StateOf(const Behavior* slot) {
        if (slot == nullptr || Store::Current == nullptr) return nullptr;
        const Ref ref(slot->state);
        if (ref == Ref::None) return nullptr;
        return Store::Current->template Get<State>(ref);
    }

    /// The requirements in their order, stopping at the first that fails (which logs why).
    static bool CheckRequirements(const kit::Asset& caller, const Object& parent) {
        (void)caller, (void)parent;
        return (Requirements::Check(caller, parent) && ...);
    }

    void BeforeFrame(Behavior* slot) final { BeforeFrame(slot, StateOf(slot)); }
    void Initialize(Behavior* slot, Object parent) final {
        if (!CheckRequirements(*this, parent)) return;
        if (const State* shared = SharedState(parent)) {
            slot->state = shared->_entity._ref;
            return;
        }
        State* state = Store::Current != nullptr ? Store::Current->template Create<State>() : nullptr;
        if (state == nullptr) {
            kit::Log::Warn(std::string("Create") + (State::Name + std::string_view("Behavior_").size()) +
                           " returned null");
            slot->state = EntityRef::None;
            if constexpr (FreesSlotWithoutState<State>) slot->active = false;
            return;
        }
        state->BehaviorComponent._template.SetAsset(this);
        slot->state = state->_entity._ref;
        Initialize(slot, state, parent);
        // A behaviour that removed itself while initialising is not reset.
        if (!slot->active) return;
        Reset(slot, state, parent);
    }
    void Reset(Behavior* slot, Object parent) final { Reset(slot, StateOf(slot), parent); }
    void InitializeCaster(Behavior* slot, Object parent, Behavior_CasterFields caster, kit::FP chargeTime) final {
        if (!slot->active) return;
        InitializeCaster(slot, StateOf(slot), parent, caster, chargeTime);
    }
    void InitializeFromCollision(Behavior* slot, Object parent, Object collided) final {
        if (!slot->active) return;
        InitializeFromCollision(slot, StateOf(slot), parent, collided);
    }
    void Update(Behavior* slot, Object parent) final { Update(slot, StateOf(slot), parent); }
    void Collision(Behavior* slot, Object parent, Object collided, IsFirstCollisionFrame firstCollisionFrame,
                   bool isTrigger) final {
        Collision(slot, StateOf(slot), parent, collided, firstCollisionFrame, isTrigger);
    }
    void OnDestroy(Entity* entity) final { OnDestroy(CastTo<State>(entity)); }

protected:
    /// An existing state that a new slot on `parent` takes over instead of creating its own, or null. Creating one
    /// only to drop it again would fill the kind's table for a tick.
    virtual const State* SharedState(Object parent) const {
        (void)parent;
        return nullptr;
    }
    virtual void BeforeFrame(Behavior* slot, State* state) { (void)slot, (void)state; }
    virtual void Initialize(Behavior* slot, State* state, Object parent) { (void)slot, (void)state, (void)parent; }
    virtual void Reset(Behavior* slot, State* state, Object parent) { (void)slot, (void)state, (void)parent; }
    virtual void InitializeCaster(Behavior* slot, State* state, Object parent, Behavior_CasterFields caster,
                                  kit::FP chargeTime) {
        (void)slot, (void)state, (void)parent, (void)caster, (void)chargeTime;
    }
    virtual void InitializeFromCollision(Behavior* slot, State* state, Object parent, Object collided) {
        (void)slot, (void)state, (void)parent, (void)collided;
    }
    virtual void Update(Behavior* slot, State* state, Object parent) { (void)slot, (void)state, (void)parent; }
    virtual void Collision(Behavior* slot, State* state, Object parent, Object collided,
                           IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
        (void)slot, (void)state, (void)parent, (void)collided, (void)firstCollisionFrame, (void)isTrigger;
    }
    virtual void OnDestroy(State* state) { (void)state; }

    /// Shows the named view on the state and places it at the parent's pose.
    static void InitializeView(State* state, Object parent, const std::optional<std::string>& viewName)
        requires HasView<State> && HasTransform2D<State>
    {
        if (state == nullptr) return;
        kit::Asset* view = viewName && kit::AssetRegistry::Active() != nullptr ? Assets().ByGuid(*viewName) : nullptr;
        state->View._view = view != nullptr ? view->Id() : 0;
        if (Entity* entity = parent.GetEntity())
            if (kit::Transform2D* transform = Entity::GetTransform2D(entity)) {
                state->Transform2D.Position = transform->Position;
                state->Transform2D.Rotation = transform->Rotation;
            }
    }
};

/// A behaviour whose state the frame holds.
template <class State, class... Requirements>
using TypedBehavior = TypedBehaviorIn<Frame, State, Requirements...>;

/// The `viewName` record that the client fills in when it bakes a behaviour with a view.
struct AutoGeneratedByClient {
    std::optional<std::string> viewName;
};

BOOST_DESCRIBE_STRUCT(AutoGeneratedByClient, (), (viewName))

/// The typed base of a behaviour row of a table whose kinds `Store` holds: for the frame's table, `HealthBase` is
/// `TypedBehaviorIn<Frame, Behavior_Health, DynamicParent, ParentHasTransform2D>`.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_BEHAVIOR_BASE(Store, Name, id, capacity, bytes, members, ...)                                              \
    using Name##Base = TypedBehaviorIn<Store, Behavior_##Name __VA_OPT__(, ) __VA_ARGS__>;
// NOLINTEND(bugprone-macro-parentheses)
#define SIM_FRAME_BEHAVIOR_BASE(...) SIM_BEHAVIOR_BASE(Frame, __VA_ARGS__)
SIM_BEHAVIOR_KINDS(SIM_FRAME_BEHAVIOR_BASE)
#undef SIM_FRAME_BEHAVIOR_BASE

/// Brings a family's base hooks, typed and untyped, into the family's class, so that overriding the typed hooks
/// hides none of the untyped ones.
#define SIM_TYPED_HOOKS(Base)                                                                                          \
    using Base::BeforeFrame;                                                                                           \
    using Base::Initialize;                                                                                            \
    using Base::Reset;                                                                                                 \
    using Base::InitializeCaster;                                                                                      \
    using Base::InitializeFromCollision;                                                                               \
    using Base::Update;                                                                                                \
    using Base::Collision;                                                                                             \
    using Base::OnDestroy;

} // namespace sim
