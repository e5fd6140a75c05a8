#include "sim/game/minds/mind_data.h"

#if __has_include("sim/game/characters/character_data.h")
#include "sim/game/characters/character_data.h"
#define SIM_HEROES_TYPED 1
#endif
#if __has_include("sim/game/abilities/ability_data.h")
#include "sim/game/abilities/ability_data.h"
#define SIM_ABILITIES_TYPED 1
#endif

namespace sim::Heroes {

namespace {

const kit::Asset* ByGuid(const std::optional<std::string>& guid) {
    if (!guid || kit::AssetRegistry::Active() == nullptr) return nullptr;
    return kit::AssetRegistry::Active()->ByGuid(*guid);
}

} // namespace

const kit::Asset* Find(const CharacterDataLink& link) {
    const kit::Asset* asset = ByGuid(link.Guid);
#ifdef SIM_HEROES_TYPED
    return dynamic_cast<const CharacterData*>(asset);
#else
    return asset;
#endif
}

std::vector<AbilityDataLink> InitialAbilities(AssetRef<CharacterData> hero) {
#ifdef SIM_HEROES_TYPED
    if (hero._id == 0 || kit::AssetRegistry::Active() == nullptr) return {};
    const auto* data = dynamic_cast<const CharacterData*>(kit::AssetRegistry::Active()->ById(hero._id));
    if (data == nullptr) return {};
    return {data->initialAbilities.begin(), data->initialAbilities.end()};
#else
    (void)hero;
    return {};
#endif
}

std::int32_t AbilityId(const AbilityDataLink& link) {
    const kit::Asset* asset = ByGuid(link.Guid);
#ifdef SIM_ABILITIES_TYPED
    asset = dynamic_cast<const AbilityData*>(asset);
#endif
    return asset != nullptr ? asset->Id() : 0;
}

} // namespace sim::Heroes
