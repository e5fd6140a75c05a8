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

kit::Asset* ByGuid(const std::optional<std::string>& guid) {
    if (!guid || kit::AssetRegistry::Active() == nullptr) return nullptr;
    return kit::AssetRegistry::Active()->ByGuid(*guid);
}

/// The asset as an ability, or null (also for null).
const kit::Asset* AsAbility(kit::Asset* asset) {
#ifdef SIM_ABILITIES_TYPED
    return kit::AssetRegistry::As<AbilityData>(asset);
#else
    return asset;
#endif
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
    const kit::Asset* asset = AsAbility(ByGuid(link.Guid));
    return asset != nullptr ? asset->Id() : 0;
}

std::int32_t AbilityId(const AbilityDataLink& link, std::int32_t known) {
    const kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    if (known != 0 && registry != nullptr && link.Guid && !link.Guid->empty()) {
        // A registry gives each GUID to one asset only, so the asset that has the link's GUID is the one that a
        // lookup of the GUID finds.
        kit::Asset* asset = registry->ById(known);
        if (asset != nullptr && asset->Guid() == *link.Guid) return AsAbility(asset) != nullptr ? known : 0;
    }
    return AbilityId(link);
}

} // namespace sim::Heroes
