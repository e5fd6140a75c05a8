/*
 * Implements the operations that start from a slot's header, when the kind is known only at run
 * time. The header's type picks the record, its address is reinterpreted as that record, and the
 * component's address or null comes back. References and destroys go through the current frame:
 * without one, a reference resolves to null but a destroy throws. The component and behaviour
 * accessors need only the pointer.
 */
#include "sim/state/entities.h"

#include "platform/kit/log.h"
#include "sim/state/frame.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace sim {
namespace {

// Indexed by the kind's number, with the empty name at 0, so the table's ids must run 1, 2, 3 in
// row order for the names to match.
const char* const KindNames[] = {"",
#define SIM_KIND_NAME(Kind, id, capacity, bytes, members) #Kind,
                                 SIM_ENTITY_KINDS(SIM_KIND_NAME)
#undef SIM_KIND_NAME
};

template <class Result, class Pick>
Result* ComponentOf(Entity* entity, Pick pick) {
    if (entity == nullptr) throw NullReferenceError("Object reference not set to an instance of an object.");
    // Turns the run-time type into a compile-time `K`. The cast holds because each slot is
    // standard layout with its header at offset 0, which the kind declarations assert. A type that
    // names no kind gives null.
    return WithKind(
        entity->Type(),
        [entity, pick]<class K>(std::type_identity<K> kind) { return pick(reinterpret_cast<K*>(entity), kind); },
        static_cast<Result*>(nullptr));
}

} // namespace

std::string KindName(EntityTypes type) {
    if (!IsKind(type)) return std::to_string(static_cast<std::int32_t>(type));
    return KindNames[static_cast<std::int32_t>(type)];
}

void ThrowEntityRefCast(EntityTypes target, EntityTypes actual) {
    throw InvalidCastError("entity_ref can't be converted to EntityRef" + KindName(target) + ", it has type " +
                           KindName(actual));
}

Entity* EntityRef::Ptr() const {
    return Frame::Current != nullptr ? Frame::Current->GetEntity(*this) : nullptr;
}

std::string EntityRef::ToString() const {
    return kit::Format("[EntityRef Type:{0} Index:{1}]", KindName(_type), _index);
}

void ThrowNoActiveRegistry() {
    throw NullReferenceError("No asset registry is active");
}

void Entity::Destroy() {
    if (Frame::Current == nullptr) throw NullReferenceError("Entity.Destroy outside a frame");
    // Hands over the reference rather than the pointer, and leaves the slot itself untouched here.
    Frame::Current->DestroyEntity(_ref);
}

void Entity::Serialize(Entity* entity, kit::BitStream& stream) {
    stream.Serialize(entity->_active);
    EntityRef::Serialize(&entity->_ref, stream);
}

// The same two kinds are spelled out in `BehaviorsSize` and `Behaviors`; a further kind with
// behaviour slots must be added to all three. Null gives false here but throws in the other two.
bool Entity::SupportsDynamicBehaviors(const Entity* entity) {
    return entity != nullptr &&
           (entity->Type() == EntityTypes::Character || entity->Type() == EntityTypes::ActiveObject);
}

kit::Transform2D* Entity::GetTransform2D(Entity* entity) {
    return ComponentOf<kit::Transform2D>(entity, []<class K>(K* slot, std::type_identity<K>) -> kit::Transform2D* {
        // The lambda is instantiated for every kind, and `if constexpr` discards the member access
        // for those without the component, which would not compile otherwise. The other component
        // accessors work the same way.
        if constexpr (HasTransform2D<K>) return &slot->Transform2D;
        return nullptr;
    });
}

kit::PhysicsBody2D* Entity::GetDynamicBody(Entity* entity) {
    return ComponentOf<kit::PhysicsBody2D>(entity, []<class K>(K* slot, std::type_identity<K>) -> kit::PhysicsBody2D* {
        if constexpr (HasDynamicBody<K>) return &slot->DynamicBody;
        return nullptr;
    });
}

View* Entity::GetView(Entity* entity) {
    return ComponentOf<View>(entity, []<class K>(K* slot, std::type_identity<K>) -> sim::View* {
        if constexpr (HasView<K>) return &slot->View;
        return nullptr;
    });
}

Duration* Entity::GetDuration(Entity* entity) {
    return ComponentOf<sim::Duration>(entity, []<class K>(K* slot, std::type_identity<K>) -> sim::Duration* {
        if constexpr (HasDuration<K>) return &slot->Duration;
        return nullptr;
    });
}

BehaviorComponent* Entity::GetBehaviorComponent(Entity* entity) {
    return ComponentOf<sim::BehaviorComponent>(entity,
                                               []<class K>(K* slot, std::type_identity<K>) -> sim::BehaviorComponent* {
                                                   if constexpr (HasBehaviorComponent<K>)
                                                       return &slot->BehaviorComponent;
                                                   return nullptr;
                                               });
}

namespace {

// Serves component types that no slot record can hold. Null still throws, so these accessors treat
// a bad pointer just as the ones above do.
template <class Component>
Component* NoComponent(const Entity* entity) {
    if (entity == nullptr) throw NullReferenceError("Object reference not set to an instance of an object.");
    return nullptr;
}

} // namespace

Animator* Entity::GetAnimator(Entity* entity) {
    return NoComponent<Animator>(entity);
}
DynamicBody3D* Entity::GetDynamicBody3D(Entity* entity) {
    return NoComponent<DynamicBody3D>(entity);
}
NavMeshAgent* Entity::GetNavMeshAgent(Entity* entity) {
    return NoComponent<NavMeshAgent>(entity);
}
Transform2DVertical* Entity::GetTransform2DVertical(Entity* entity) {
    return NoComponent<Transform2DVertical>(entity);
}
Transform3D* Entity::GetTransform3D(Entity* entity) {
    return NoComponent<Transform3D>(entity);
}

int Entity::BehaviorsSize(const Entity* entity) {
    if (entity == nullptr) throw NullReferenceError("BehaviorSize() called on null");
    if (entity->Type() == EntityTypes::Character) return CharacterFields::EffectsSize;
    if (entity->Type() == EntityTypes::ActiveObject) return ActiveObjectFields::ComponentsSize;
    // Zero lets a loop over the slots of any other kind simply do nothing, whereas `Behaviors`
    // throws for such a kind whatever the index.
    return 0;
}

Behavior* Entity::Behaviors(Entity* entity, int index) {
    if (entity == nullptr) throw std::out_of_range("Behaviors() called on null");
    // `CastTo` gives null for a different kind, so control falls through to the next test and
    // finally to the throw.
    if (auto* character = CastTo<Character>(entity)) {
        CheckIndex(index, CharacterFields::EffectsSize);
        return &character->Fields.Effects[index];
    }
    if (auto* object = CastTo<ActiveObject>(entity)) {
        CheckIndex(index, ActiveObjectFields::ComponentsSize);
        return &object->Fields.Components[index];
    }
    throw std::out_of_range("Index was outside the bounds of the array.");
}

// Defines one `Serialize` per row from the same member list that declares the struct, so stream
// order follows slot order. A kind with a fields record also needs a `SerializeField` overload for
// it.
SIM_DEFINE_KIND_SERIALIZERS(SIM_ENTITY_KINDS)

std::string SystemBase::Name() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // `__cxa_demangle` returns a buffer from `malloc`, so it must be released with `std::free`. If
    // it fails, the mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drops the five characters of the namespace prefix: `sim::Foo` becomes `Foo`, and
    // `sim::a::Foo` becomes `a::Foo`.
    return name.starts_with("sim::") ? name.substr(5) : name;
}

} // namespace sim
