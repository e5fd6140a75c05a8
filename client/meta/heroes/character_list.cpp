/*
 * Resolves a hero list's name to guids through the room catalogue, then turns each guid into an
 * unlock record or display info. The list of all heroes skips the guids and takes the complete
 * sets directly. Guids that cannot be resolved drop out, so a result may be shorter than the list.
 */
#include "client/meta/heroes/character_list.h"

#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/progression/meta_content.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace client {

namespace {

// Texts of different length never match. The casts matter because std::tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::vector<std::string> CharacterList::HeroGuids() const {
    RoomCatalogue::EnsureLoaded();
    const RoomCatalogue::Kit* list = RoomCatalogue::Current().KitByName(name);
    return list ? list->heroGuids : std::vector<std::string>{};
}

bool CharacterList::IsAllHeroes() const {
    return name == AllHeroes().name;
}

std::vector<HeroUnlock> CharacterList::Unlocks() const {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    if (!catalogue) return {};
    const std::vector<HeroUnlock>& known = catalogue->items.heroes;
    if (IsAllHeroes()) return known;
    std::vector<HeroUnlock> heroes;
    // HeroGuids loads the room catalogue before the loop body reads it.
    for (const std::string& guid : HeroGuids()) {
        const RoomCatalogue::Hero* hero = RoomCatalogue::Current().HeroByGuid(guid);
        if (!hero) continue;
        // Unlock records are matched by name, since the guid only leads to the roster's hero.
        const auto unlock =
            std::ranges::find_if(known, [&](const HeroUnlock& entry) { return SameName(entry.name, hero->name); });
        if (unlock != known.end()) heroes.push_back(*unlock);
    }
    return heroes;
}

std::vector<HeroInfo> CharacterList::Heroes() const {
    if (IsAllHeroes()) return HeroInfo::All();
    std::vector<HeroInfo> heroes;
    for (const std::string& guid : HeroGuids())
        if (std::optional<HeroInfo> hero = HeroInfo::Find(guid)) heroes.push_back(std::move(*hero));
    return heroes;
}

} // namespace client
