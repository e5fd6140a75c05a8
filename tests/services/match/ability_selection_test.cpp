/*
 * Builds the ability selection screen from bare scene objects and checks that its dropdowns show,
 * and can change, the abilities in the local player's join data. A match is started first, the
 * screen is placed in that match's world, and a frame runs before the screen is shown through
 * static calls. A choice travels from a dropdown through several frames into the join data, where
 * it is read back by slot. Option and choice positions share one index, with 0 for "Nothing". The
 * last two tests need no match: one uses an empty world, the other plain data.
 */
#include "client/assets/hero_client_data.h"
#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "client/services/admin/ability_list.h"
#include "client/services/admin/ability_selection.h"
#include "client/services/services_types.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/kit/ascii_case.h"
#include "sim/state/frame.h"
#include "sim/state/runtime_config.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace client::UI {
namespace {

/// The screen as a scene holds it: a panel, the place of the dropdowns and a hidden dropdown to copy.
AbilitySelection& PlaceScreen(engine::World& world) {
    engine::Object& root = world.CreateObject("Ability selection");
    engine::Object& panel = world.CreateObject("Panel", &root);
    panel.SetActive(false);
    engine::Object& slots = world.CreateObject("Slots", &panel);
    engine::Object& selector = world.CreateObject("Selector", &panel);
    auto& dropdown = selector.AddComponent<engine::Dropdown>();
    selector.SetActive(false);
    auto& screen = root.AddComponent<AbilitySelection>();
    // These links are set only after AddComponent has returned, so each test that places a screen
    // runs a frame before it calls ShowScreen.
    screen.panel = &panel;
    screen.placeSelectorsUnder = &slots;
    screen.selectorView = &dropdown;
    return screen;
}

// The position in the result is taken as the slot number. The template hangs under the panel, not
// under the slots, so it is never counted here.
std::vector<engine::Dropdown*> Selectors(const AbilitySelection& screen) {
    std::vector<engine::Dropdown*> found;
    for (engine::Object* child : screen.placeSelectorsUnder->Children())
        if (child->ActiveSelf()) found.push_back(child->GetComponent<engine::Dropdown>());
    return found;
}

/// A local match over the baked content, its asset database loaded as the game loads it.
std::unique_ptr<match_test::LocalMatch> StartMatch() {
    RegisterServicesTypes();
    auto match = std::make_unique<match_test::LocalMatch>();
    // Throws because gtest's ASSERT macros work only in functions returning void; gtest reports
    // the exception as a failure of the calling test.
    if (!match->UntilHeroStands()) throw std::runtime_error("the local hero never stood");
    return match;
}

// An empty result means either that there is no local player or that the slot lies past the end of
// the ability list; callers cannot tell which.
std::optional<std::string> SlotOfLocalPlayer(std::size_t slot) {
    const sim::RuntimePlayer* player = AbilitySelection::LocalJoinData();
    if (player == nullptr || slot >= player->abilities.size()) return std::nullopt;
    return player->abilities[slot].Guid;
}

TEST(AbilitySelectionTest, OffersEveryAbilityByNameAndShowsTheLoadout) {
    auto started = StartMatch();
    match_test::LocalMatch& match = *started;
    const auto abilities = AbilityListAll().Abilities();
    ASSERT_EQ(abilities.size(), 32u) << "four abilities of each of the eight heroes";
    EXPECT_TRUE(std::ranges::is_sorted(abilities, {},
                                       [](const AbilityDataAsset* a) { return kit::AsciiLowercase(a->Name()); }));

    AbilitySelection& screen = PlaceScreen(*match.world);
    match.Frame();
    AbilitySelection::ShowScreen();
    ASSERT_TRUE(AbilitySelection::IsScreenVisible());
    const auto selectors = Selectors(screen);
    ASSERT_EQ(selectors.size(), 4u);
    EXPECT_FALSE(screen.selectorView->GetObject().ActiveSelf()) << "the template stays hidden";
    const auto choices = AbilitySelection::Choices(abilities);
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const engine::Dropdown& dropdown = *selectors[slot];
        // The 32 abilities plus "Nothing" at index 0.
        ASSERT_EQ(dropdown.options.size(), 33u);
        EXPECT_EQ(dropdown.options[0], "Nothing");
        // Must stop the test on 0: the lookup below subtracts one, and an unsigned 0 - 1 would
        // wrap to a huge index.
        ASSERT_NE(dropdown.selected, 0) << "the hero's own ability shows in slot " << slot;
        EXPECT_EQ(choices[static_cast<std::size_t>(dropdown.selected)], SlotOfLocalPlayer(slot));
        // Abilities have no entry for "Nothing", so they sit one lower than the options: option 5
        // is abilities[4].
        EXPECT_EQ(dropdown.options[static_cast<std::size_t>(dropdown.selected)],
                  abilities[static_cast<std::size_t>(dropdown.selected) - 1]->Name());
    }

    // Showing again builds the dropdowns afresh instead of adding to them.
    AbilitySelection::HideScreen();
    AbilitySelection::ShowScreen();
    match.Frame();
    EXPECT_EQ(Selectors(screen).size(), 4u);
}

TEST(AbilitySelectionTest, AChoiceReachesTheJoinDataAndNothingEmptiesTheSlot) {
    auto started = StartMatch();
    match_test::LocalMatch& match = *started;
    AbilitySelection& screen = PlaceScreen(*match.world);
    match.Frame();
    AbilitySelection::ShowScreen();
    const auto choices = AbilitySelection::Choices(AbilityListAll().Abilities());
    const auto before = SlotOfLocalPlayer(1);
    ASSERT_TRUE(before.has_value());

    engine::Dropdown& second = *Selectors(screen)[1];
    // Picks a real ability other than the current one: 1 becomes 2, anything else becomes 1, and
    // never 0, which would empty the slot.
    const int other = second.selected == 1 ? 2 : 1;
    second.Select(other, true);
    match.Frames(10);
    EXPECT_EQ(SlotOfLocalPlayer(1), choices[static_cast<std::size_t>(other)]);
    EXPECT_NE(SlotOfLocalPlayer(0), std::nullopt) << "the other slots keep their abilities";

    Selectors(screen)[3]->Select(0, true);
    match.Frames(10);
    EXPECT_EQ(SlotOfLocalPlayer(3), std::nullopt);
}

TEST(AbilitySelectionTest, OutsideAMatchTheScreenHidesItself) {
    engine::World world;
    AbilitySelection& screen = PlaceScreen(world);
    world.RunFrame(0.1f);
    AbilitySelection::ShowScreen();
    EXPECT_FALSE(AbilitySelection::IsScreenVisible());
    // Also passes when no dropdown was made; it only rules out one that carries options.
    for (engine::Dropdown* dropdown : Selectors(screen)) EXPECT_TRUE(dropdown->options.empty());
}

TEST(AbilitySelectionTest, ASlotNotOfferedShowsNothingAndSlotsAreChecked) {
    const std::vector<std::string> choices = {"", "a", "b"};
    EXPECT_EQ(AbilitySelection::ChoiceOf(choices, std::string("b")), 2);
    EXPECT_EQ(AbilitySelection::ChoiceOf(choices, std::string("elsewhere")), 0);
    EXPECT_EQ(AbilitySelection::ChoiceOf(choices, std::nullopt), 0);

    sim::RuntimePlayer player;
    player.abilities = {sim::Link<sim::AbilityData>{"a"}};
    // Writing slot 2 of a one-ability list grows it to three entries, leaving slot 1 as a filler
    // between them.
    const auto changed = AbilitySelection::WithAbility(player, 2, "b");
    ASSERT_EQ(changed->abilities.size(), 3u);
    EXPECT_EQ(changed->abilities[2].Guid, "b");
    EXPECT_EQ(player.abilities.size(), 1u) << "the original is untouched";
    // Slots run from 0 to 3, so 4 is the first one refused.
    EXPECT_THROW((void)AbilitySelection::WithAbility(player, 4, "b"), std::out_of_range);
}

} // namespace
} // namespace client::UI
