#include "client/meta/heroes/character_list.h"

#include "client/meta/progression/meta_content.h"

#include <algorithm>

namespace client {

namespace {

const std::vector<HeroUnlock>& GameHeroes() {
    static const std::vector<HeroUnlock> none;
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return catalogue ? catalogue->items.heroes : none;
}

} // namespace

CharacterList CharacterList::AllHeroes() {
    CharacterList list;
    for (const HeroUnlock& hero : GameHeroes()) list.characters.push_back(hero.name);
    return list;
}

std::vector<std::string> CharacterList::Names() const {
    return characters.empty() ? AllHeroes().characters : characters;
}

std::vector<HeroUnlock> CharacterList::Unlocks() const {
    std::vector<HeroUnlock> found;
    const std::vector<HeroUnlock>& heroes = GameHeroes();
    for (const std::string& name : Names()) {
        const auto hero = std::ranges::find(heroes, name, &HeroUnlock::name);
        if (hero != heroes.end()) found.push_back(*hero);
    }
    return found;
}

std::vector<HeroInfo> CharacterList::Heroes() const {
    std::vector<HeroInfo> roster = HeroInfo::All();
    if (characters.empty()) return roster;
    std::vector<HeroInfo> found;
    for (const std::string& name : characters) {
        const auto hero = std::ranges::find(roster, name, &HeroInfo::name);
        if (hero != roster.end()) found.push_back(*hero);
    }
    return found;
}

} // namespace client
