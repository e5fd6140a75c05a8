/*
 * Looks up the chosen hero on each update and points the image at that hero's card, so a new
 * choice needs no event; no hero empties the source.
 */
#include "client/flow/lobby/selected_hero_card.h"

#include "client/flow/lobby/character_list_manager.h"
#include "platform/kit/ascii_case.h"

namespace client {

std::string SelectedHeroCard::CardOf(const std::string& heroName) {
    return "cards/card_" + kit::AsciiLowercase(heroName) + ".png";
}

void SelectedHeroCard::Update() {
    engine::ImageView* view = image.Get();
    if (!view) return;
    const auto hero = CharacterListManager::GetSelectedHero(true);
    view->source = hero ? CardOf(hero->name) : std::string();
}

} // namespace client
