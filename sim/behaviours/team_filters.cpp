/*
 * Decides whether two objects collide from the casters, minds and teams behind them. Each
 * CollidesWith looks up what it needs step by step and answers true as soon as a lookup gives
 * null, so a filter removes a contact only when it can tell whose it is. The ignore lists go
 * through TeamOfSide, which reads the current game rules, and then TeamIsListed. The friendliness
 * settings go through AreFriendly instead and need no team asset.
 */
#include "sim/behaviours/team_filters.h"

#include "sim/behaviours/entity_collision_filter.h"
#include "sim/behaviours/neighbours.h"
#include "sim/state/entity_behaviors.h"

namespace sim {
namespace {

const Behavior_Caster* CasterOf(const Object& object) {
    Entity* entity = object.GetEntity();
    return entity != nullptr ? Entity::FindState<Behavior_Caster>(entity) : nullptr;
}

// The pointer leads into the list itself and holds only while the list is unchanged. With two
// elements, index 1 gives the second, while 2 and -1 give null.
template <class List>
const auto* At(const List& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

} // namespace

const TeamData* TeamOfSide(const Alignment& alignment) {
    if (!alignment.hasValue) return nullptr;
    const GameRulesData* rules = CurrentGameRules();
    // The type of the running rules decides which part of the alignment's state is read. Null
    // rules make both casts give null and so end at the last return.
    if (const auto* lts = dynamic_cast<const LastTeamStanding*>(rules)) {
        const TeamDataLink* link = At(lts->teams, alignment.state.lastTeamStanding.TeamIdx);
        return link != nullptr ? link->Instance() : nullptr;
    }
    if (const auto* bomb = dynamic_cast<const BombDefusal*>(rules)) {
        const BombDefusal::Team* team = At(bomb->teams, alignment.state.bombDefusal.TeamIdx);
        return team != nullptr ? team->link.Instance() : nullptr;
    }
    return nullptr;
}

bool TeamIsListed(const TeamData* team, const std::vector<TeamDataLink>& links) {
    if (team == nullptr) return false;
    for (const TeamDataLink& link : links)
        if (link.Guid && *link.Guid == team->Guid()) return true;
    return false;
}

void ObjectCasterTeamCollisionOverrides::Initialize(Behavior* slot, Behavior_ObjectCasterTeamCollisionOverrides* state,
                                                    Object parent) {
    (void)state;
    // The authored list judges the collided object alone, so in that case the slot stays even when
    // the parent has no caster.
    if (chooseAtRuntime && !ParentHasCaster::Check(*this, parent)) slot->Destroy(false);
}

bool ObjectCasterTeamCollisionOverrides::CollidesWith(Object parent, Object collided) {
    if (!collided.IsDynamic()) return true;
    const Behavior_Caster* theirs = CasterOf(collided);
    if (theirs == nullptr || theirs->Fields.mind.Ptr() == nullptr) return true;
    if (chooseAtRuntime) {
        const Behavior_Caster* mine = CasterOf(parent);
        Mind* myMind = mine != nullptr ? mine->Fields.mind.Ptr() : nullptr;
        if (myMind == nullptr) return true;
        // Friendliness compares the alignments of the two minds, while the list below uses the
        // alignment stored in the other caster's own fields.
        const bool friendly = AreFriendly(MindAlignment(myMind), MindAlignment(theirs->Fields.mind.Ptr()));
        return friendly ? runtimeSettings.collideWithFriendlyObjects : runtimeSettings.collideWithEnemyObjects;
    }
    return !TeamIsListed(Team(theirs->Fields.alignment), chooseInEditor.ignoreTeams);
}

bool CharacterTeamCollisionOverrides::CollidesWith(Object parent, Object collided) {
    (void)parent;
    auto* character = CastTo<Character>(collided.GetEntity());
    if (character == nullptr) return true;
    Mind* mind = character->Fields.Mind.Ptr();
    if (mind == nullptr) return true;
    return !TeamIsListed(Team(MindAlignment(mind)), ignoreTeams);
}

bool CasterCollisionOverrides::CollidesWith(Object parent, Object collided) {
    const Behavior_Caster* caster = CasterOf(parent);
    if (caster == nullptr) return true;
    auto* character = CastTo<Character>(collided.GetEntity());
    if (character == nullptr) return true;
    // Must come before the friendliness test, so that the caster's own character follows this
    // setting alone. With collideWithCaster false and collideWithCasterFriendlies true, the object
    // passes through its caster but still hits the caster's friends.
    if (caster->Fields.character == character->_entity.EntityRef()) return collideWithCaster;
    Mind* mind = character->Fields.Mind.Ptr();
    if (mind == nullptr) return true;
    return AreFriendly(caster->Fields.alignment, MindAlignment(mind)) ? collideWithCasterFriendlies
                                                                      : collideWithCasterEnemies;
}

} // namespace sim
