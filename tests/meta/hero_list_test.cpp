#include "client/meta/heroes/hero_screens.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

client::HeroInfo Hero(const std::string& name, std::optional<std::string> rosterClass, const std::string& calling) {
    client::HeroInfo hero;
    hero.name = hero.displayName = name;
    hero.rosterClass = std::move(rosterClass);
    hero.heroClass = calling;
    return hero;
}

// The by-class tab: classes in their fixed order whatever the roster's order, a heading and a row only for a
// class with heroes, heroes in roster order within their class, and a hero without client data under its calling
// after the classes.
TEST(HeroSelectionByClass, GroupsHeroesUnderTheClassesInTheirFixedOrder) {
    engine::RegisterEngineComponents();
    engine::World world{engine::Environment{}};
    engine::Object& templates = world.CreateObject("Templates");
    templates.SetActive(false);
    engine::Object& heading = world.CreateObject("Heading", &templates);
    heading.AddComponent<client::UI::HeroDescriptionSeparator>().classNameText =
        &world.CreateObject("Name", &heading).AddComponent<engine::Text>();
    engine::Object& row = world.CreateObject("Row", &templates);
    engine::Object& card = world.CreateObject("Card", &templates);
    card.AddComponent<client::UI::HeroSelectable>().heroName =
        &world.CreateObject("Name", &card).AddComponent<engine::Text>();
    engine::Object& root = world.CreateObject("Root");
    auto& tab = world.CreateObject("Tab").AddComponent<client::UI::HeroSelectionByClass>();
    tab.populateRoot = &root;
    tab.seperatorView = heading.GetComponent<client::UI::HeroDescriptionSeparator>();
    tab.rowView = &row;
    tab.selectableView = card.GetComponent<client::UI::HeroSelectable>();

    tab.PopulateView({Hero("Maudrin", "Mage", "Alchemist"), Hero("Tarvick", "Ninja", "Fencer"),
                      Hero("Stranger", std::nullopt, "Wanderer"), Hero("Yssolin", "Mage", "Lamplighter")});
    world.RunFrame(0.02f);
    std::string shown;
    for (engine::Object* child : root.Children()) {
        if (auto* separator = child->GetComponent<client::UI::HeroDescriptionSeparator>())
            shown += "[" + separator->classNameText.Get()->text + "]";
        for (engine::Object* made : child->Children())
            if (auto* selectable = made->GetComponent<client::UI::HeroSelectable>())
                shown += " " + selectable->heroName.Get()->text;
    }
    EXPECT_EQ(shown, "[Ninja] Tarvick[Mage] Maudrin Yssolin[Wanderer] Stranger");
}

} // namespace
