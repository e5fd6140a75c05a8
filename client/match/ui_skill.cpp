/*
 * Copies the local player's ability ids from the current simulation frame into one process-wide
 * array and derives the list of filled slots from it. Both public calls refill the array first, so
 * a reference returned earlier shows the newest ids rather than a snapshot.
 */
#include "client/match/ui_skill.h"

#include "client/match/local_player_queries.h"
#include "sim/state/entities.h"

namespace client {
namespace {

std::array<std::int32_t, UISkill::Slots>& Abilities() {
    static std::array<std::int32_t, UISkill::Slots> abilities{};
    return abilities;
}

void FillSlots(std::array<std::int32_t, UISkill::Slots>& abilities) {
    abilities.fill(0);
    if (sim::Character* hero = LocalPlayerQueries::LocalCharacter(); LocalPlayerQueries::HasHealth(hero)) {
        for (int i = 0; i < UISkill::Slots; ++i)
            abilities[static_cast<std::size_t>(i)] = hero->Fields.Abilities[i]._template._id;
        return;
    }
    if (sim::Mind* mind = LocalPlayerQueries::LocalMind())
        for (int i = 0; i < UISkill::Slots; ++i)
            abilities[static_cast<std::size_t>(i)] = mind->Fields.abilitiesOnSpawn[i]._id;
}

} // namespace

const std::array<std::int32_t, UISkill::Slots>& UISkill::CacheAbilities() {
    auto& abilities = Abilities();
    FillSlots(abilities);
    nonNullAbilityIndices.clear();
    // The list holds slot numbers, not ids: ids of 7, 0, 9, 0 give the indices 0 and 2.
    for (int i = 0; i < Slots; ++i)
        if (abilities[static_cast<std::size_t>(i)] != 0) nonNullAbilityIndices.push_back(i);
    return abilities;
}

void UISkill::GetAbilityIndices(std::vector<int>& indices) {
    indices.clear();
    const auto& abilities = CacheAbilities();
    for (int i = 0; i < Slots; ++i)
        if (abilities[static_cast<std::size_t>(i)] != 0) indices.push_back(i);
}

} // namespace client
