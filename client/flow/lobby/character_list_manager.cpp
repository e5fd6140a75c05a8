#include "client/flow/lobby/character_list_manager.h"

#include "client/backend/backend_singleton.h"

#include <algorithm>

namespace client {

std::optional<RoomCatalogue::Hero> CharacterListManager::DefaultHero() {
    const auto& heroes = RoomCatalogue::Current().heroes;
    auto starter = std::ranges::find_if(heroes, [](const RoomCatalogue::Hero& hero) { return hero.starter; });
    if (starter != heroes.end()) return *starter;
    if (heroes.empty()) return std::nullopt;
    return heroes.front();
}

std::optional<RoomCatalogue::Hero> CharacterListManager::GetHeroById(std::string_view id, bool defaultOnFailure) {
    if (!id.empty())
        if (const RoomCatalogue::Hero* hero = RoomCatalogue::Current().HeroByGuid(id)) return *hero;
    return defaultOnFailure ? DefaultHero() : std::nullopt;
}

std::optional<RoomCatalogue::Hero> CharacterListManager::GetSelectedHero(bool defaultOnFailure) {
    std::string id;
    if (BackendSingleton::InstanceInitialized()) id = BackendSingleton::Instance()->GetPlayerData().selectedHeroId;
    return GetHeroById(id, defaultOnFailure);
}

} // namespace client
