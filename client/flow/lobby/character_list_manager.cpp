/*
 * Resolves hero ids to catalogue entries by walking the configured lists. Each call reads the
 * current catalogue afresh and returns copies, so no result depends on an earlier call.
 * GetSelectedHero passes the backend's id to GetHeroById, which falls back to DefaultHero when
 * asked. DefaultHero looks at the whole roster and not at `lists`, so the fallback can be a hero
 * that no configured list holds.
 */
#include "client/flow/lobby/character_list_manager.h"

#include "client/backend/backend_singleton.h"

#include <algorithm>

namespace client {

namespace {

constexpr std::string_view AllHeroes = "AllHeroes";

// The guids of one named list, in list order; none for a name the catalogue does not have.
std::vector<std::string> ListGuids(const RoomCatalogue& catalogue, std::string_view name) {
    // Tested before the kits, so a kit of this name would never be reached.
    if (name == AllHeroes) {
        std::vector<std::string> guids;
        guids.reserve(catalogue.heroes.size());
        for (const RoomCatalogue::Hero& hero : catalogue.heroes) guids.push_back(hero.guid);
        return guids;
    }
    const RoomCatalogue::Kit* kit = catalogue.KitByName(name);
    return kit ? kit->heroGuids : std::vector<std::string>{};
}

} // namespace

std::optional<RoomCatalogue::Hero> CharacterListManager::DefaultHero() {
    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    // A configured guid that the catalogue lacks is no error: the search goes on to the starters.
    if (!defaultCharacter.empty())
        if (const RoomCatalogue::Hero* hero = catalogue.HeroByGuid(defaultCharacter)) return *hero;
    auto starter = std::ranges::find_if(catalogue.heroes, [](const RoomCatalogue::Hero& hero) { return hero.starter; });
    if (starter != catalogue.heroes.end()) return *starter;
    if (catalogue.heroes.empty()) return std::nullopt;
    return catalogue.heroes.front();
}

std::vector<RoomCatalogue::Hero> CharacterListManager::Characters() {
    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    std::vector<RoomCatalogue::Hero> found;
    for (const std::string& list : lists)
        for (const std::string& guid : ListGuids(catalogue, list))
            if (const RoomCatalogue::Hero* hero = catalogue.HeroByGuid(guid)) found.push_back(*hero);
    return found;
}

std::optional<RoomCatalogue::Hero> CharacterListManager::GetHeroById(std::string_view id, bool defaultOnFailure) {
    if (!id.empty()) {
        const RoomCatalogue& catalogue = RoomCatalogue::Current();
        // A hero of the catalogue that stands in none of `lists` counts as unknown here.
        for (const std::string& list : lists)
            for (const std::string& guid : ListGuids(catalogue, list))
                if (guid == id)
                    if (const RoomCatalogue::Hero* hero = catalogue.HeroByGuid(guid)) return *hero;
    }
    return defaultOnFailure ? DefaultHero() : std::nullopt;
}

std::optional<RoomCatalogue::Hero> CharacterListManager::GetSelectedHero(bool defaultOnFailure) {
    std::string id;
    // Without a backend the id stays empty, which GetHeroById handles like an unknown one.
    if (BackendSingleton::InstanceInitialized()) id = BackendSingleton::Instance()->GetPlayerData().selectedHeroId;
    return GetHeroById(id, defaultOnFailure);
}

} // namespace client
