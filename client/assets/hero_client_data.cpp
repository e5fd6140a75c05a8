/*
 * Holds the lookups of the hero containers that need the asset database or the backend, and
 * registers those containers. Each lookup runs anew on every call and keeps no result, and a
 * missing asset comes back as null or an empty icon path.
 */
#include "client/assets/hero_client_data.h"

#include "client/assets/asset_db.h"
#include "client/assets/character_trait.h"
#include "client/assets/client_asset.h"
#include "client/backend/backend_singleton.h"

namespace client {

// The instance is touched only once it is known to exist. Until there is a connection the count is
// 0, so a hero that requires 1 item shows as locked while one that requires 0 is already unlocked.
std::int32_t CharacterDataAsset::UnlockInfo::UnlockItemCount() const {
    if (!BackendSingleton::InstanceInitialized() || !BackendSingleton::Instance()->HasConnection()) return 0;
    return UnlockItemCount(BackendSingleton::Instance()->GetInventory());
}

ExtraConstantsAsset* ExtraConstantsAsset::Instance() {
    return dynamic_cast<ExtraConstantsAsset*>(AssetDB::LoadResource(ResourcePath));
}

const DoneWithCooldownAsset* AbilityDataAsset::DisplayedCooldown() const {
    return AssetDB::FindAsset<DoneWithCooldownAsset>(std::string_view(uiProperties.displayedCooldown));
}

std::string AbilityInputAsset::SkillIcon(const sim::CharacterFields& character,
                                         const sim::Character_Input_State& state) const {
    const std::int32_t slot = state.ability.abilityIdx;
    // A hero's ability slots are 0 to 3, so an index of -1 or 4 gives no icon instead of reading
    // outside the array.
    if (slot < 0 || slot >= 4) return {};
    const auto* ability = ClientAsset(character.Abilities[slot]._template);
    return ability != nullptr ? ability->sprite : std::string();
}

const sim::MapExtraData* MapAsset::ExtraData() const {
    const AssetBase* data = AssetDB::FindAsset(std::string_view(Settings().UserAssetGuid));
    // The cast looks at the simulation object inside the container, not at the container, so a
    // user asset of another class gives null.
    return data != nullptr ? dynamic_cast<const sim::MapExtraData*>(&data->AssetObject()) : nullptr;
}

// CharacterInputAsset is abstract, so inputs are registered through their concrete classes.
void RegisterHeroClientData() {
    AssetDB::RegisterDefaultContainerOf<CharacterDataAsset>("CharacterData");
    AssetDB::RegisterDefaultContainerOf<AbilityDataAsset>("AbilityData");
    AssetDB::RegisterDefaultContainerOf<AbilityInputAsset>("AbilityInput");
    AssetDB::RegisterDefaultContainerOf<PlantBombAsset>("PlantBomb");
    AssetDB::RegisterDefaultContainerOf<DefuseBombAsset>("DefuseBomb");
    AssetDB::RegisterDefaultContainerOf<AbilityActiveStateAsset>("AbilityActiveState");
    AssetDB::RegisterDefaultContainerOf<DoneWithCooldownAsset>("DoneWithCooldown");
    AssetDB::RegisterDefaultContainerOf<TeamDataAsset>("TeamData");
    AssetDB::RegisterDefaultContainerOf<ExtraConstantsAsset>("ExtraConstants");
    AssetDB::RegisterDefaultContainerOf<CharacterEffectPowerupAsset>("CharacterEffectPowerup");
    AssetDB::RegisterDefaultContainerOf<SpawnObjectAsset>("SpawnObject");
    AssetDB::RegisterDefaultContainerOf<CharacterTrait>("CharacterTrait");
    AssetDB::RegisterDefaultContainerOf<MapAsset>("Map");
}

} // namespace client
