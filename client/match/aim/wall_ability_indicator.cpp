#include "client/match/aim/wall_ability_indicator.h"

#include "platform/engine/world.h"

namespace client {

void WallAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t ability) {
    LocalAbilityIndicator::InitializeIndicator(hero, owner, ability);
    wallSegmentInstances.clear();
    if (!wallSegmentView) return;
    for (std::size_t i = 0; i < wallSegmentSpawners.size(); ++i)
        wallSegmentInstances.emplace_back(&wallSegmentView(GetWorld()));
}

void WallAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    if (hero == nullptr) return;
    for (std::size_t i = 0; i < wallSegmentInstances.size() && i < wallSegmentSpawners.size(); ++i)
        if (engine::Object* segment = wallSegmentInstances[i].Get();
            segment != nullptr && wallSegmentSpawners[i] != nullptr)
            ApplySpawnTransform(hero, *wallSegmentSpawners[i], *segment);
}

void WallAbilityIndicator::IndicatorComplete(sim::Character*) {
    for (const auto& segment : wallSegmentInstances)
        if (engine::Object* object = segment.Get()) GetWorld().Destroy(*object);
    wallSegmentInstances.clear();
    GetWorld().Destroy(GetObject());
}

void MultiAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t ability) {
    LocalAbilityIndicator::InitializeIndicator(hero, owner, ability);
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) indicator->InitializeIndicator(hero, owner, ability);
}

void MultiAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    LocalAbilityIndicator::UpdateIndicator(hero);
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) indicator->UpdateIndicator(hero);
}

bool MultiAbilityIndicator::TransitionTo(sim::Character* hero, std::int32_t ability) {
    bool any = false;
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) any = indicator->TransitionTo(hero, ability) || any;
    return any;
}

void MultiAbilityIndicator::IndicatorComplete(sim::Character* hero) {
    for (const auto& member : indicators)
        if (LocalAbilityIndicator* indicator = member.Get()) indicator->IndicatorComplete(hero);
    LocalAbilityIndicator::IndicatorComplete(hero);
}

} // namespace client
