/*
 * Reads and changes a bomb's state through a plain three-word view of its fields, and looks up
 * bomb sites and the times for planting and defusing. The lookups need the bomb headers at build
 * time; without them the site list is empty and the times are nullopt, so callers must allow for
 * both.
 */
#include "sim/game/rules/bomb_access.h"

#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cstring>

#if __has_include("sim/behaviours/bomb.h")
#include "sim/behaviours/bomb.h"
#include "sim/behaviours/bomb_roles.h"
#define SIM_BOMB_TYPED 1
#endif

namespace sim::BombAccess {

namespace {

/// The state record: the state type, then the per-state union (the carrier, or the time since planting).
struct Layout {
    std::int32_t stateType = 0;
    std::int32_t word0 = 0;
    std::int32_t word1 = 0;
};
// Read and Write copy sizeof(Layout) bytes, so a change in the size of the fields has to stop the
// build here.
static_assert(sizeof(Layout) == sizeof(Behavior_BombFields));

Layout Read(const Behavior_Bomb* bomb) {
    Layout layout;
    // Copying the bytes avoids reading the fields through an unrelated type, which the aliasing
    // rules forbid.
    std::memcpy(&layout, static_cast<const void*>(&bomb->Fields), sizeof(layout));
    return layout;
}

void Write(Behavior_Bomb* bomb, const Layout& layout) {
    std::memcpy(static_cast<void*>(&bomb->Fields), &layout, sizeof(layout));
}

} // namespace

Behavior_Bomb* StateOf(Entity* object) {
    if (object == nullptr || !Entity::SupportsDynamicBehaviors(object)) return nullptr;
    return Entity::FindState<Behavior_Bomb>(object);
}

StateType Type(const Behavior_Bomb* bomb) {
    // Null reads as Dropped, so a caller that must tell the two apart checks the pointer first.
    return bomb != nullptr ? static_cast<StateType>(Read(bomb).stateType) : StateType::Dropped;
}

EntityRefCharacter Carrier(const Behavior_Bomb* bomb) {
    // Only in the Carried state do the two words hold a reference.
    if (Type(bomb) != StateType::Carried) return {};
    const Layout layout = Read(bomb);
    return EntityRefCharacter(layout.word0, layout.word1);
}

void SetPlanted(Behavior_Bomb* bomb) {
    if (bomb == nullptr) return;
    // Zeroing both words drops the carrier and starts the time since planting at zero.
    Write(bomb, Layout{static_cast<std::int32_t>(StateType::Planted), 0, 0});
}

void SetDefused(Behavior_Bomb* bomb) {
    if (bomb == nullptr) return;
    // Read first, so that only the type changes and the other words keep their values.
    Layout layout = Read(bomb);
    layout.stateType = static_cast<std::int32_t>(StateType::Defused);
    Write(bomb, layout);
}

Sites AllSites() {
    Sites sites;
#ifdef SIM_BOMB_TYPED
    Frame* f = Frame::Current;
    const kit::Map* map = f != nullptr ? f->Map() : nullptr;
    if (map == nullptr) return sites;
    // The index is used for both the statics and the map's colliders, so the smaller count bounds
    // it.
    const int count = std::min(f->StaticCount(), globals_::staticsSize);
    for (int i = 0; i < count && sites.size() < sites.capacity(); ++i) {
        const Behavior& slot = f->Global()->statics[i];
        if (slot.active && dynamic_cast<BombSite*>(slot.Template()) != nullptr)
            sites.push_back({i, map->StaticColliders[static_cast<std::size_t>(i)].Collider.Position});
    }
#endif
    return sites;
}

std::optional<kit::FP> PlantTime(const Behavior_Bomb* bomb) {
#ifdef SIM_BOMB_TYPED
    if (bomb == nullptr || kit::AssetRegistry::Active() == nullptr) return std::nullopt;
    const auto* data =
        dynamic_cast<const Bomb*>(kit::AssetRegistry::Active()->ById(bomb->BehaviorComponent._template._id));
    // A template of another type falls through to nullopt.
    if (data != nullptr) return data->plantTimeInSeconds;
#else
    (void)bomb;
#endif
    return std::nullopt;
}

std::optional<kit::FP> DefuseTime(const Behavior_Bomb* bomb) {
#ifdef SIM_BOMB_TYPED
    if (bomb == nullptr || kit::AssetRegistry::Active() == nullptr) return std::nullopt;
    const auto* data =
        dynamic_cast<const Bomb*>(kit::AssetRegistry::Active()->ById(bomb->BehaviorComponent._template._id));
    if (data != nullptr) return data->defuseTimeInSeconds;
#else
    (void)bomb;
#endif
    return std::nullopt;
}

} // namespace sim::BombAccess
