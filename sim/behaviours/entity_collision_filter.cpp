/*
 * Decides whether an entity matches a list of clauses, and which side an entity is on. Includes
 * joins the clauses with "or", and the unfriendly ones combine a test of kind with a question to
 * the game rules. The parent's side is read from its Caster state, while the other entity's side
 * usually comes from AlignmentOfEntity, which prefers a character's mind.
 */
#include "sim/behaviours/entity_collision_filter.h"

#include "sim/behaviours/neighbours.h"
#include "sim/state/entity_behaviors.h"

#include <stdexcept>
#include <string>

namespace sim {
namespace {

// An ability has no test by entity type here: carrying either of these contact behaviours is what
// makes an entity one.
bool IsAbility(Entity* entity) {
    return Entity::FindState<Behavior_AddBehaviorOnCollision>(entity) != nullptr ||
           Entity::FindState<Behavior_DamageOnCollision>(entity) != nullptr;
}

const Behavior_Caster* CasterOf(Entity* entity) {
    return entity != nullptr ? Entity::FindState<Behavior_Caster>(entity) : nullptr;
}

/// The side of the parent's caster: the stored alignment of its Caster behaviour, or none.
Alignment ParentCasterAlignment(const Object& parent) {
    const Behavior_Caster* caster = CasterOf(parent.GetEntity());
    return caster != nullptr ? caster->Fields.alignment : Alignment::None;
}

} // namespace

Alignment AlignmentOfEntity(Entity* entity) {
    if (entity == nullptr) return Alignment::None;
    // For a character the mind decides, even if the entity also carries a Caster state with
    // another alignment.
    if (auto* character = CastTo<Character>(entity)) return MindAlignment(character->Fields.Mind.Ptr());
    const Behavior_Caster* caster = CasterOf(entity);
    return caster != nullptr ? caster->Fields.alignment : Alignment::None;
}

bool AreFriendly(const Alignment& a, const Alignment& b) {
    const GameRulesData* rules = CurrentGameRules();
    // Without game rules the answer is false, so the unfriendly clauses then treat everyone as an
    // opponent.
    return rules != nullptr && rules->IsFriendly(a, b);
}

bool EntityCollisionFilter::Includes(const Object& parent, Entity* entity) const {
    if (entity == nullptr) return false;
    // The first match ends the loop, so an unknown clause throws only when no earlier one matched.
    // An empty list includes nothing.
    for (const Clause clause : anyOf) {
        bool included = false;
        switch (clause) {
        case Clause::Mortals:
            included = Entity::FindState<Behavior_Health>(entity) != nullptr;
            break;
        case Clause::UnfriendlyMortals:
            // A parent without a Caster state enters the comparison as Alignment::None, and the
            // rules decide how that relates to the other side.
            included = Entity::FindState<Behavior_Health>(entity) != nullptr &&
                       !AreFriendly(ParentCasterAlignment(parent), AlignmentOfEntity(entity));
            break;
        case Clause::ActiveObjects:
            included = entity->Type() == EntityTypes::ActiveObject;
            break;
        case Clause::Abilities:
            included = IsAbility(entity);
            break;
        case Clause::UnfriendlyAbilities: {
            const Behavior_Caster* mine = CasterOf(parent.GetEntity());
            const Behavior_Caster* theirs = CasterOf(entity);
            // A missing Caster state on either side counts as unfriendly at once, without asking
            // the rules. This differs from the mortal and character clauses, which pass
            // Alignment::None on to them.
            included = IsAbility(entity) && (mine == nullptr || theirs == nullptr ||
                                             !AreFriendly(mine->Fields.alignment, theirs->Fields.alignment));
            break;
        }
        case Clause::Anything:
            included = true;
            break;
        case Clause::Characters:
            included = entity->Type() == EntityTypes::Character;
            break;
        case Clause::UnfriendlyCharacters:
            included = entity->Type() == EntityTypes::Character &&
                       !AreFriendly(ParentCasterAlignment(parent), AlignmentOfEntity(entity));
            break;
        default:
            throw std::logic_error("Unhandled clause " + std::to_string(static_cast<std::int32_t>(clause)));
        }
        if (included) return true;
    }
    return false;
}

} // namespace sim
