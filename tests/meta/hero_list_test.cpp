/*
 * Checks how heroes are grouped for the selection tab and how they are looked up by id. The
 * grouping test builds small templates by hand, populates the tab and reads the generated children
 * back as one string. The lookup tests install a three-hero catalogue together with static lists
 * and a default; a scope object puts these back, so each case starts from known state.
 */
#include "client/flow/lobby/character_list_manager.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/heroes/hero_screens.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty `rosterClass` marks a hero without client data, whose `calling` then becomes the
// heading it is listed under.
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
    // With an inactive parent the templates are not active in the world themselves; the tab is
    // only handed pointers to them.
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

    // Maudrin's Mage comes first here but Ninja must be shown first, so following the roster's
    // order would fail. Maudrin and Yssolin share one heading although two heroes stand between
    // them.
    tab.PopulateView({Hero("Maudrin", "Mage", "Alchemist"), Hero("Tarvick", "Ninja", "Fencer"),
                      Hero("Stranger", std::nullopt, "Wanderer"), Hero("Yssolin", "Mage", "Lamplighter")});
    world.RunFrame(0.02f);
    std::string shown;
    // Writes a heading as [text] and each card as a blank and its hero's name. Cards are looked
    // for one level further down because they sit inside a row, so the string fixes headings, rows
    // and order in one comparison.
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

namespace {

// Restores the lookup's authored lists and default when a case is done with them.
struct ListsScope {
    // `saved_` takes its copy in the initializer list, before the body installs the test
    // catalogue. The kit names its heroes in another order than the catalogue and includes
    // g-missing, which no hero has, to exercise both list order and skipping.
    ListsScope(std::vector<std::string> lists, std::string fallback) : saved_(client::RoomCatalogue::Current()) {
        client::RoomCatalogue catalogue;
        catalogue.heroes = {{"tarvick", "g-tarvick", "Tarvick", false},
                            {"yssolin", "g-yssolin", "Yssolin", true},
                            {"pemmet", "g-pemmet", "Pemmet", false}};
        catalogue.kits = {{"Brawlers", {"g-pemmet", "g-missing", "g-tarvick"}}};
        client::RoomCatalogue::Install(std::move(catalogue));
        client::CharacterListManager::lists = std::move(lists);
        client::CharacterListManager::defaultCharacter = std::move(fallback);
    }
    // The catalogue goes back to the saved copy, but the lists and the default go back to fixed
    // values, which must be kept equal to the ones CharacterListManager starts with.
    ~ListsScope() {
        client::CharacterListManager::lists = {"AllHeroes"};
        client::CharacterListManager::defaultCharacter.clear();
        client::RoomCatalogue::Install(saved_);
    }
    // A copy would run the restore a second time, possibly in the middle of another case.
    ListsScope(const ListsScope&) = delete;
    ListsScope& operator=(const ListsScope&) = delete;

private:
    client::RoomCatalogue saved_;
};

// "none" is distinct from the three hero names, so it can stand for a failed lookup in the table.
std::string NameOf(const std::optional<client::RoomCatalogue::Hero>& hero) {
    return hero ? hero->name : "none";
}

} // namespace

// Lookup walks the lists in order and skips entries the catalogue lacks; an empty or unknown id falls back to the
// authored default, else the first starter, only when asked to.
TEST(CharacterListManager, FindsHeroesThroughTheListsAndFallsBackToTheDefault) {
    struct Case {
        std::vector<std::string> lists;
        std::string fallback;
        std::string id;
        bool defaultOnFailure;
        std::string expected;
    };
    // G-PEMMET finds nothing because ids are compared with case. g-gone is a default that the list
    // lacks, so the starter yssolin is used. g-yssolin is in the catalogue but not in Brawlers,
    // and is therefore not found. An unknown list name is passed over and the search goes on to
    // the next list.
    const std::vector<Case> cases = {
        {{"AllHeroes"}, "", "g-pemmet", false, "pemmet"},
        {{"AllHeroes"}, "", "G-PEMMET", false, "none"},
        {{"AllHeroes"}, "", "g-unknown", true, "yssolin"},
        {{"AllHeroes"}, "g-pemmet", "", true, "pemmet"},
        {{"AllHeroes"}, "g-gone", "", true, "yssolin"},
        {{"Brawlers"}, "", "g-yssolin", false, "none"},
        {{"No such list", "Brawlers"}, "", "g-tarvick", false, "tarvick"},
    };
    for (const Case& c : cases) {
        // Lives for one turn of the loop, so each case's lists are undone before the next are
        // installed.
        ListsScope scope(c.lists, c.fallback);
        EXPECT_EQ(NameOf(client::CharacterListManager::GetHeroById(c.id, c.defaultOnFailure)), c.expected)
            << c.id << " default " << c.fallback;
    }
}

TEST(CharacterListManager, CharactersKeepListOrderAndDuplicates) {
    ListsScope scope({"Brawlers", "AllHeroes"}, "");
    std::vector<std::string> names;
    for (const auto& hero : client::CharacterListManager::Characters()) names.push_back(hero.name);
    // Brawlers gives pemmet and tarvick, with g-missing dropped; AllHeroes then adds tarvick,
    // yssolin and pemmet in catalogue order. Heroes found in both lists stay twice.
    EXPECT_EQ(names, (std::vector<std::string>{"pemmet", "tarvick", "tarvick", "yssolin", "pemmet"}));
}
