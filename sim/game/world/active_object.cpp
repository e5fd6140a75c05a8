/*
 * Builds active objects in the current frame and drives their behaviour slots. Spawn creates the
 * entity, sets up its body through InitDynamicBody, ties the extra trigger colliders to it by
 * reference and adds the behaviours last. A caller that has a caster passes it on afterwards with
 * InitializeCaster. From then on the ActiveObjects system walks the objects and forwards
 * BeforeFrame and Update to their active slots.
 */
#include "sim/game/world/active_object.h"

#include "platform/kit/log.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/world/linked_asset.h"
#include "sim/game/world/match_frame.h"
#include "sim/game/world/physics_material_data.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <stdexcept>

namespace sim {

namespace {

void AddAll(ActiveObject* object, const std::vector<BehaviorTemplateLink>& links) {
    // A link that resolves to no behaviour template is skipped, so the remaining links are still
    // added.
    for (const auto& link : links)
        if (BehaviorTemplate* behaviour = LinkedAsset(link)) ActiveObjectOps::AddComponent(object, behaviour);
}

} // namespace

namespace ActiveObjectOps {

ActiveObject* Spawn(kit::FPVector2 position, kit::FP rotation, kit::FPVector2 velocity,
                    const std::optional<std::string>& viewName, std::int32_t collisionLayer,
                    const kit::Shape2D& collider, kit::FP mass, const std::optional<std::string>& material,
                    std::span<const ActiveObjectExtraCollider> extraTriggerColliders, bool isTrigger,
                    const std::vector<BehaviorTemplateLink>& components, const AbilityEffectData* template_) {
    Frame& f = CurrentFrame();
    ActiveObject* object = f.CreateActiveObjectWithNullCheck();
    object->View._view = ViewNamed(viewName);
    object->Transform2D.Position = position;
    object->Transform2D.Rotation = rotation;
    InitDynamicBody(&object->DynamicBody, collider, material, mass, isTrigger, velocity, collisionLayer);
    for (const ActiveObjectExtraCollider& extra : extraTriggerColliders) {
        AuxiliaryCollider* aux = f.CreateAuxiliaryColliderWithNullCheck();
        aux->Fields.offsetFromParentPosition = extra.offsetFromParentPosition;
        aux->Fields.offsetFromParentRotation = extra.offsetFromParentRotation;
        aux->Fields.parent = object->GetRef();
        // The extra body is a massless trigger with zero velocity, so a shape of type none is
        // skipped here without the exception that a moving main body would raise.
        InitDynamicBody(&aux->DynamicBody, extra.config, material, kit::FP::Zero, true, {}, extra.collisionLayer);
    }
    object->Fields.Template = AssetRef<AbilityEffectData>(template_);
    object->Fields.hasMultipleColliders = !extraTriggerColliders.empty();
    // Behaviours come after the body, the template and the collider flag, so all of these are in
    // place when the first one is added. Without a constants asset only the object's own
    // components are added.
    if (const ExtraConstants* constants = MatchConstants()) AddAll(object, constants->addToAllActiveObjects);
    AddAll(object, components);
    return object;
}

ActiveObject* Spawn(kit::FPVector2 position, kit::FP rotation, kit::FPVector2 velocity,
                    const std::optional<std::string>& viewName, std::int32_t collisionLayer,
                    const kit::Shape2D& collider, kit::FP mass, const std::optional<std::string>& material,
                    bool isTrigger, const std::vector<BehaviorTemplateLink>& components,
                    const AbilityEffectData* template_) {
    // The empty braces become an empty span, so no auxiliary collider is created and
    // hasMultipleColliders is false.
    return Spawn(position, rotation, velocity, viewName, collisionLayer, collider, mass, material, {}, isTrigger,
                 components, template_);
}

void InitDynamicBody(kit::PhysicsBody2D* body, const kit::Shape2D& config, const std::optional<std::string>& material,
                     kit::FP mass, bool isTrigger, kit::FPVector2 velocity, std::int32_t collisionLayer) {
    // With no shape and zero velocity the call returns early, and mass, material, trigger flag and
    // layer are all ignored.
    if (config.Type == kit::ShapeType::None) {
        if (velocity != kit::FPVector2{})
            throw std::invalid_argument(
                "Can't use ActiveObject.Spawn velocity without a collider. Do you want a trigger collider?");
        return;
    }
    *body = kit::PhysicsBody2D::CreateDynamic(config, mass, MaterialOf(material));
    // These three must follow the assignment above, which replaces the whole body and would
    // overwrite values set before it.
    body->SetTrigger(isTrigger);
    body->Velocity = velocity;
    body->Layer = collisionLayer;
}

// Reaches only the slots active at the time of the call, so a behaviour added later does not get
// this caster record from it. Call it after Spawn has added the components.
void InitializeCaster(ActiveObject* object, const Behavior_CasterFields& caster, kit::FP chargeTime) {
    const Object parent = Object::Dynamic(object->_entity._ref);
    for (Behavior* slot : ActiveComponents(&object->_entity)) slot->InitializeCaster(parent, caster, chargeTime);
}

void AddComponent(ActiveObject* object, BehaviorTemplate* template_) {
    Entity::AddComponent(&object->_entity, template_, Entity::BehaviorIfAlreadyExists::AddNewCopy);
}

void Destroy(ActiveObject* object) {
    CurrentFrame().DestroyActiveObject(object);
}

} // namespace ActiveObjectOps

void ActiveObjects::BeforeFrame() {
    auto objects = CurrentFrame().GetAllActiveObjects();
    while (objects.Next())
        for (Behavior* slot : ActiveComponents(&objects.Current->_entity)) slot->BeforeFrame();
}

void ActiveObjects::Update() {
    auto objects = CurrentFrame().GetAllActiveObjects();
    while (objects.Next()) {
        // The handle is built once per object from its entity reference and passed to each of its
        // slots.
        const Object parent = Object::Dynamic(objects.Current->_entity._ref);
        for (Behavior* slot : ActiveComponents(&objects.Current->_entity)) slot->Update(parent);
    }
}

// Only the velocity of the main bodies is cleared; the objects, their behaviours and their
// auxiliary colliders stay as they are.
void ActiveObjects::OnDisabled() {
    auto objects = CurrentFrame().GetAllActiveObjects();
    while (objects.Next()) objects.Current->DynamicBody.Velocity = {};
}

} // namespace sim
