#include "client/assets/hero_client_data.h"

#include "client/assets/asset_db.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"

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
    AssetDB::RegisterContainer(className, [](std::shared_ptr<kit::Asset> asset) -> std::unique_ptr<AssetBase> {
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
    Register<EntityViewAsset>("EntityView");
    for (const char* mode :
         {"Deathmatch", "TeamDeathmatch", "LastManStanding", "LastTeamStanding", "BombDefusal", "Singleplayer"})
        Register<GameRulesDataAsset>(mode);
}

} // namespace client
