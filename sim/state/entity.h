#pragma once

#include "platform/kit/physics/body.h"
#include "platform/kit/physics/transform2d.h"
#include "sim/state/components.h"
#include "sim/state/entity_ref.h"

#include <cstdint>

namespace sim {

struct Behavior;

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
};
#pragma pack(pop)
static_assert(sizeof(Entity) == 16);

} // namespace sim
