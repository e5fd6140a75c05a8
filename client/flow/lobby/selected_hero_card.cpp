#include "client/flow/lobby/selected_hero_card.h"

#include "client/flow/lobby/character_list_manager.h"

#include <cctype>

namespace client {

std::string SelectedHeroCard::CardOf(const std::string& heroName) {
    std::string file = "cards/card_";
    for (const char c : heroName) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return file + ".png";
}

void SelectedHeroCard::Update() {
    engine::ImageView* view = image.Get();
    if (!view) return;
    const auto hero = CharacterListManager::GetSelectedHero(true);
    view->source = hero ? CardOf(hero->name) : std::string();
}

} // namespace client
