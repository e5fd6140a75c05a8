#pragma once

#include "platform/kit/log.h"
#include "sim/state/behavior.h"
#include "sim/state/entities.h"
#include "sim/state/frame.h"
#include "sim/state/kind_fields.h"
#include "sim/state/requirements.h"

#include <optional>
#include <string>
#include <string_view>

/// The typed layer between the untyped hooks of `BehaviorTemplate` and a behaviour's own logic: each hook also
/// receives the slot's state entity (null when the slot has none), attaching checks the parent and creates the
/// state, and the destroy hook is handed the state only when it is of the behaviour's kind.
///
/// Provided by the behaviours lane; this stand-in keeps the behaviour families building until it lands.
namespace sim {

template <class State, class... Requirements>
class TypedBehavior : public BehaviorTemplate {
public:
    using BehaviorTemplate::BehaviorTemplate;
    using StateType = State;

    /// The state entity that the slot names, resolved in the frame being simulated, or null.
    static State* StateOf(const Behavior* slot) {
        if (slot == nullptr || Frame::Current == nullptr || slot->state._type != State::Type) return nullptr;
        return CastTo<State>(Frame::Current->GetEntity(slot->state));
    }

    /// The requirements in their order, stopping at the first that fails (which logs why).
    static bool CheckRequirements(std::string_view callerType, const Object& parent) {
        return (Requirements::Check(callerType, parent) && ...);
    }

    void BeforeFrame(Behavior* slot) final { BeforeFrame(slot, StateOf(slot)); }
    void Initialize(Behavior* slot, Object parent) final {
        if (!CheckRequirements(ClassName(), parent)) return;
        State* state = Frame::Current != nullptr ? Frame::Current->Create<State>() : nullptr;
        if (state == nullptr) {
            kit::Log::Warn(std::string("Create") + (State::Name + 9) + " returned null");
            slot->state = EntityRef::None;
            return;
        }
        state->BehaviorComponent._template.SetAsset(this);
        slot->state = state->_entity._ref;
        Initialize(slot, state, parent);
        Reset(slot, state, parent);
    }
    void Reset(Behavior* slot, Object parent) final { Reset(slot, StateOf(slot), parent); }
    void InitializeCaster(Behavior* slot, Object parent, Behavior_CasterFields caster, kit::FP chargeTime) final {
        InitializeCaster(slot, StateOf(slot), parent, caster, chargeTime);
    }
    void InitializeFromCollision(Behavior* slot, Object parent, Object collided) final {
        InitializeFromCollision(slot, StateOf(slot), parent, collided);
    }
    void Update(Behavior* slot, Object parent) final { Update(slot, StateOf(slot), parent); }
    void Collision(Behavior* slot, Object parent, Object collided, IsFirstCollisionFrame firstCollisionFrame,
                   bool isTrigger) final {
        Collision(slot, StateOf(slot), parent, collided, firstCollisionFrame, isTrigger);
    }
    void OnDestroy(Entity* entity) final { OnDestroy(CastTo<State>(entity)); }

protected:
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

/// The `viewName` record that the client fills in when it bakes a behaviour with a view.
struct AutoGeneratedByClient {
    std::optional<std::string> viewName;
};

/// How long a timed behaviour lasts.
struct DurationTemplate {
    kit::FP duration;
    Duration_Units units = Duration_Units::Seconds;

    /// Starts the state's countdown from this template.
    void Initialize(Duration& target) const {
        target.units = units;
        target.durationRemaining = duration;
    }
};

} // namespace sim
