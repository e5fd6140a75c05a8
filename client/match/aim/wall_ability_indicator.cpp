/*
 * Drives previews made of several objects: ghost wall segments set at their spawners' poses, and a
 * group that passes each call on to its member indicators. Both run the base start first, which
 * records the owner and state and tells the hooks. Both hold their parts by handle and skip those
 * that yield null.
 */
#include "client/match/aim/wall_ability_indicator.h"

#include "platform/engine/world.h"

namespace client {

void WallAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) {
    LocalAbilityIndicator::InitializeIndicator(hero, owner, state);
    wallSegmentInstances.clear();
    if (!wallSegmentView) return;
    // Instance i belongs to spawner i, so a null spawner still gets an instance to keep the two
    // lists in step.
    for (std::size_t i = 0; i < wallSegmentSpawners.size(); ++i)
        wallSegmentInstances.emplace_back(&wallSegmentView(GetWorld()));
}

void WallAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    if (hero == nullptr) return;
    // Both sizes are checked because the spawner list is public and may change after the start.
    for (std::size_t i = 0; i < wallSegmentInstances.size() && i < wallSegmentSpawners.size(); ++i)
        if (engine::Object* segment = wallSegmentInstances[i].Get();
            segment != nullptr && wallSegmentSpawners[i] != nullptr)
            ApplySpawnTransform(hero, *wallSegmentSpawners[i], *segment);
}

void WallAbilityIndicator::IndicatorComplete(sim::Character*, std::int32_t) {
    // The segments have no parent, so destroying the indicator alone would leave them in the
    // world.
    for (const auto& segment : wallSegmentInstances)
        if (engine::Object* object = segment.Get()) GetWorld().Destroy(*object);
    wallSegmentInstances.clear();
    GetWorld().Destroy(GetObject());
}

void MultiAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) {
    LocalAbilityIndicator::InitializeIndicator(hero, owner, state);
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) indicator->InitializeIndicator(hero, owner, state);
}

void MultiAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    LocalAbilityIndicator::UpdateIndicator(hero);
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) indicator->UpdateIndicator(hero);
}

bool MultiAbilityIndicator::TransitionTo(sim::Character* hero, std::int32_t state) {
    bool any = false;
    // The call stands left of ||, so every live member is asked even after one has accepted; the
    // other way round, short-circuiting would skip the rest.
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) any = indicator->TransitionTo(hero, state) || any;
    return any;
}

void MultiAbilityIndicator::IndicatorComplete(sim::Character* hero, std::int32_t nextState) {
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) indicator->IndicatorComplete(hero, nextState);
    // Comes last because it destroys this object, after the members have ended themselves.
    LocalAbilityIndicator::IndicatorComplete(hero, nextState);
}

} // namespace client
