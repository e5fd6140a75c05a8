#pragma once

#include "platform/kit/physics/body.h"
#include "platform/kit/physics/transform2d.h"
#include "sim/state/components.h"
#include "sim/state/entity_ref.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <string_view>

namespace sim {

struct Behavior;
class BehaviorTemplate;
struct Object;

#pragma pack(push, 4)
/// The 16-byte header that begins every entity slot: the slot's own reference and whether it is live. A pointer
/// to it is the kind-neutral handle on an entity; the accessors turn it into a pointer to one of the slot's
/// components when the kind has that component, and null otherwise.
struct Entity {
    sim::EntityRef _ref;
    bool _active = false;
    std::uint8_t _padding[3] = {};

    [[nodiscard]] sim::EntityRef EntityRef() const { return _ref; }
    [[nodiscard]] EntityTypes Type() const { return _ref._type; }
    /// Asks `Frame::Current` to destroy this entity at the end of the tick.
    void Destroy();

    /// The active flag, then the reference.
    static void Serialize(Entity* entity, kit::BitStream& stream);
    /// True for a `Character` or an `ActiveObject`, the kinds with behaviour slots; false for null.
    static bool SupportsDynamicBehaviors(const Entity* entity);

    /// The component inside the same slot, or null when the kind has none; throw NullReferenceError for null.
    static kit::Transform2D* GetTransform2D(Entity* entity);
    static kit::PhysicsBody2D* GetDynamicBody(Entity* entity);
    static View* GetView(Entity* entity);
    static sim::Duration* GetDuration(Entity* entity);
    static sim::BehaviorComponent* GetBehaviorComponent(Entity* entity);

    /// 32 for a character, 16 for an active object, 0 otherwise; throws NullReferenceError "BehaviorSize() called
    /// on null" for null.
    static int BehaviorsSize(const Entity* entity);
    /// Behaviour slot `index`; throws std::out_of_range for null, a kind without slots or an index outside them.
    static Behavior* Behaviors(Entity* entity, int index);

    /// What `AddComponent` does when a slot with the template's GUID is in use already.
    enum class BehaviorIfAlreadyExists : std::int32_t { AddNewCopy = 0, ResetExisting = 1, ReturnExisting = 2 };

    /// Attaches the template to the first free slot, or with a policy to the slot of the same GUID; null with a
    /// warning listing the slots when every slot is in use.
    static Behavior* AddComponent(Entity* entity, BehaviorTemplate* template_,
                                  BehaviorIfAlreadyExists policy = BehaviorIfAlreadyExists::AddNewCopy);
    /// The first slot in use whose template has the GUID, or null.
    static Behavior* GetComponent(Entity* entity, std::string_view guid);
    static bool HasComponent(Entity* entity, std::string_view guid) { return GetComponent(entity, guid) != nullptr; }
    /// The first slot in use whose template is a T, or null.
    template <class T>
    static Behavior* GetComponent(Entity* entity);
    template <class T>
    static bool HasComponent(Entity* entity) {
        return GetComponent<T>(entity) != nullptr;
    }
    /// The state, resolved in `Frame::Current`, of the first slot in use whose template is a T and, when a GUID is
    /// given, has it; null when there is none or it has no state.
    template <class T, class State>
    static State* GetComponentState(Entity* entity, const char* guid = nullptr);
    /// The state of the first slot in use whose state entity is of the kind `State`, or null.
    template <class State>
    static State* FindState(Entity* entity);
    /// `AddComponent`, answering the new or found slot's state of the kind `State` and the slot through `slot`.
    template <class State>
    static State* AddComponentWithState(Entity* entity, BehaviorTemplate* template_, Behavior** slot,
                                        BehaviorIfAlreadyExists policy = BehaviorIfAlreadyExists::AddNewCopy);
    /// The contact veto: a dead character collides with nothing, and each slot whose template overrides
    /// collisions may refuse, in slot order.
    static bool CollidesWith(Entity* entity, const Object& collided);
};

BOOST_DESCRIBE_ENUM(Entity::BehaviorIfAlreadyExists, AddNewCopy, ResetExisting, ReturnExisting)
#pragma pack(pop)
static_assert(sizeof(Entity) == 16);

} // namespace sim
