#include "client/assets/hero_client_data.h"

#include "client/assets/asset_db.h"
#include "client/assets/character_trait.h"

#include <mutex>

namespace client {

namespace {

struct InventorySource {
    std::mutex lock;
    std::function<const Inventory*()> source;
};

InventorySource& Source() {
    static InventorySource source;
    return source;
}

template <class Container>
void Register(const char* className) {
    AssetDB::RegisterDefaultContainer(className, [](std::shared_ptr<kit::Asset> asset) -> std::unique_ptr<AssetBase> {
        return std::make_unique<Container>(std::move(asset));
    });
}

} // namespace

void SetInventorySource(std::function<const Inventory*()> source) {
    std::lock_guard guard(Source().lock);
    Source().source = std::move(source);
}

std::int32_t CharacterDataAsset::UnlockInfo::UnlockItemCount() const {
    std::function<const Inventory*()> source;
    {
        std::lock_guard guard(Source().lock);
        source = Source().source;
    }
    const Inventory* inventory = source ? source() : nullptr;
    return inventory != nullptr ? UnlockItemCount(*inventory) : 0;
}

void RegisterHeroClientData() {
    Register<CharacterDataAsset>("CharacterData");
    Register<AbilityDataAsset>("AbilityData");
    for (const char* input : {"AbilityInput", "PlantBomb", "DefuseBomb"}) Register<CharacterInputAsset>(input);
    Register<AbilityActiveStateAsset>("AbilityActiveState");
    Register<TeamDataAsset>("TeamData");
    Register<ExtraConstantsAsset>("ExtraConstants");
    Register<CollectibleDataAsset>("CharacterEffectPowerup");
    Register<SpawnObjectAsset>("SpawnObject");
    Register<CharacterTrait>("CharacterTrait");
}

} // namespace client
