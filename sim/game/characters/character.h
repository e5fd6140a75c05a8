#pragma once

#include "platform/kit/fp_vector2.h"
#include "sim/state/asset_types.h"
#include "sim/state/collision.h"
#include "sim/state/entities.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/input.h"

#include <functional>
#include <optional>

/// The operations of a character entity: the body of one hero, controlled by one mind. All act on
/// `Frame::Current`.
namespace sim::CharacterOps {

/// Callers' choice of which characters a nearest-target query may return.
using CharacterFilter = std::function<bool(sim::Character*)>;

/// Creates and sets up the mind's character: template, view, body, transform, abilities and their input slots,
/// the mind's hook, the spawn effects and the ability resources. Throws "CreateCharacter returned null" on a full
/// table and NullReferenceError for a mind that does not resolve.
sim::Character* Spawn(EntityRefMind mind, kit::FPVector2 position, kit::FP rotation);
/// False for null; else its health effect's remaining health > 0 (false without a health effect).
[[nodiscard]] bool IsAlive(sim::Character* character);
/// The health state, or null.
[[nodiscard]] Behavior_Health* GetComponent_Health(sim::Character* character);
/// The controlling mind's input of this tick, through a copy of the mind's state; all zero without a mind.
[[nodiscard]] InputStruct GetRawInput(sim::Character* character);
/// The raw input after input-disabling effects and the global input switch.
[[nodiscard]] InputStruct GetInput(sim::Character* character);
/// Activates the first inactive input slot with that input, leaving its state as it was; null with the warning
/// "Ran out of spaces for character inputs" when all eight are active.
Character_Input* AddInput(sim::Character* character, const CharacterInputLink& input);
/// `Entity::AddComponent` on the effect slots with the policy.
Behavior* AddEffect(sim::Character* character, BehaviorTemplate* effect,
                    Entity::BehaviorIfAlreadyExists policy = Entity::BehaviorIfAlreadyExists::AddNewCopy);
/// The effect slots in use, in slot order: every behaviour the character carries.
[[nodiscard]] inline auto ActiveEffects(sim::Character* character) {
    return ActiveComponents(character != nullptr ? &character->_entity : nullptr);
}
/// Indexed slots: 0..31, 0..3 and 0..7; throws std::out_of_range for another index.
[[nodiscard]] Behavior* Effects(sim::Character* character, int i);
[[nodiscard]] AbilityState* Abilities(sim::Character* character, int i);
[[nodiscard]] Character_Input* Inputs(sim::Character* character, int i);
/// The hero asset, or null.
[[nodiscard]] CharacterData* Template(const sim::Character* character);
/// The caster record: itself, its mind and the mind's side.
[[nodiscard]] Behavior_CasterFields Caster(sim::Character* character);
/// The nearest living, unfriendly character of another mind that the filter accepts, strictly nearer than
/// `maxDistance` when given; equal distances keep the earlier slot. Null when none.
[[nodiscard]] sim::Character* NearestEnemy(sim::Character* character, std::optional<kit::FP> maxDistance,
                                           const CharacterFilter& filter = {});
/// The same over characters, then over living active objects cast by a hostile or vanished mind; `Object::none`
/// when nothing qualifies.
[[nodiscard]] Object NearestTargetable(sim::Character* character, std::optional<kit::FP> maxDistance,
                                       const CharacterFilter& filter = {});
/// The contact hook: every active effect slot in slot order.
void Collision(sim::Character* character, const Object& collided, IsFirstCollisionFrame firstCollisionFrame,
               bool isTrigger);

/// One tick of turning toward `target` radians, at most the turn rate's step.
void Turn(sim::Character* character, kit::FP target);
/// One tick of movement: a push along `movement` up to the move speed.
void Move(sim::Character* character, kit::FPVector2 movement);
/// The angle wrapped into [-pi, pi], in closed form.
[[nodiscard]] kit::FP ClampRadians(kit::FP radians);

} // namespace sim::CharacterOps
