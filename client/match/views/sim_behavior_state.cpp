/*
 * Answers which hero or active object holds a behaviour from a cached map, which enabling,
 * LateUpdate and MarkDirty declare stale and the next call of Parent rebuilds.
 */
#include "client/match/views/sim_behavior_state.h"

#include "sim/game/characters/character.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

namespace client {

void SimBehaviorState::OnEnable() {
    cacheDirty_ = true;
}

sim::EntityRef SimBehaviorState::Parent(sim::EntityRef behavior) {
    if (cacheDirty_) Refresh();
    const auto found = parents_.find(behavior);
    return found != parents_.end() ? found->second : sim::EntityRef{};
}

void SimBehaviorState::Refresh() {
    // Cleared before the frame is checked: without a current frame the map stays empty, and every
    // answer is none until the cache is marked dirty again.
    cacheDirty_ = false;
    parents_.clear();
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next()) {
        sim::Character* hero = heroes.Current;
        for (const sim::Behavior* slot : sim::CharacterOps::ActiveEffects(hero))
            if (frame->GetEntity(slot->state) != nullptr) parents_[slot->state] = hero->_entity._ref;
    }
    auto objects = frame->GetAllActiveObjects();
    while (objects.Next()) {
        sim::ActiveObject* object = objects.Current;
        for (sim::Behavior* slot : sim::ActiveComponents(&object->_entity))
            parents_[slot->state] = object->_entity._ref;
    }
}

} // namespace client
