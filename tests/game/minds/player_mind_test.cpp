/*
 * Checks how a player's mind picks the source of its hero's input and how join data becomes a
 * loadout. The tests deliver inputs, presence or join data through the fixture, tick so that the
 * match takes them in, and then read the mind or the player's record from the frame. While the
 * player is present their own input is passed on; while absent, a bot state held inside the same
 * mind steers the hero. Join data is resolved against the asset registry, and links that do not
 * lead to an ability leave an empty slot.
 */
#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/deathmatch.h"
#include "tests/game/fixtures/match_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sim {
namespace {

using testing::MatchFixture;

/// A deathmatch for one player, played to a score that nobody reaches.
struct LongDeathmatch : MatchFixture {
    // Starts the match but joins nobody, so each test sends the join data it is about.
    LongDeathmatch() {
        auto mode = std::make_shared<Deathmatch>("deathmatch");
        mode->playToScore = 100;
        Start(mode, 1);
    }
};

// Two joined players, of whom player 0 moves east and holds button 2. Were that input empty, it
// could not be told from a bot that gives an empty input too.
struct TakeOver : MatchFixture {
    std::shared_ptr<Deathmatch> mode = std::make_shared<Deathmatch>("deathmatch");
    InputStruct input;
    TakeOver() {
        mode->playToScore = 100;
        mode->gameStartDelay = kit::FP::Zero;
        input.UnnormalizedMovement_WorldCoordinates = {kit::FP(1), kit::FP(0)};
        input.isPressed[2] = true;
        Start(mode, 2);
        JoinAll(2);
        SetInput(0, input);
        Ticks(2);
    }
    Mind* Player() { return Minds()[0]; }
    // Compares raw bytes, so every field counts, and any padding as well.
    [[nodiscard]] bool SameBytes(const InputStruct& a, const InputStruct& b) const {
        return std::memcmp(&a, &b, sizeof(InputStruct)) == 0;
    }
};

TEST(PlayerMind, APresentPlayerSteersTheHeroWithTheirOwnInput) {
    TakeOver m;
    m.Ticks(20);
    const auto& state = m.Player()->Fields.State.PlayerMind;
    EXPECT_FALSE(state.hasBotTakeover);
    ASSERT_NE(m.F().GetCharacter(state.Character), nullptr);
    Frame::Current = &m.F();
    EXPECT_TRUE(m.SameBytes(MindOps::GetInput(m.Player()), m.F().GetPlayerInput(0)->Data)) << "byte for byte";
}

TEST(PlayerMind, AnAbsentPlayerIsSteeredByTheBotsAndTakesOverOnReturn) {
    TakeOver m;
    m.SetAbsent(0, true);
    m.Tick();
    // This reference into the frame is read again after each later tick, so it shows the mind as
    // it is then.
    auto& state = m.Player()->Fields.State.PlayerMind;
    ASSERT_TRUE(state.hasBotTakeover);
    EXPECT_EQ(state.botTakeover.Character, state.Character) << "the bot steers the player's hero";
    Frame::Current = &m.F();
    EXPECT_FALSE(m.SameBytes(MindOps::GetInput(m.Player()), m.F().GetPlayerInput(0)->Data))
        << "the hero's input comes from the bots' mind";
    m.Ticks(30);
    EXPECT_TRUE(state.hasBotTakeover);
    // A copy, because the reference above would follow later changes and the comparison after the
    // return would prove nothing.
    const kit::FPVector2 botDirection = state.botTakeover.DesiredMovementDirection;

    m.SetAbsent(0, false);
    m.Tick();
    EXPECT_FALSE(state.hasBotTakeover);
    // On return only the flag is cleared. The old bot state stays in the mind, so hasBotTakeover
    // has to be checked before botTakeover means anything.
    EXPECT_EQ(state.botTakeover.DesiredMovementDirection, botDirection) << "the bot state is kept";
    Frame::Current = &m.F();
    EXPECT_TRUE(m.SameBytes(MindOps::GetInput(m.Player()), m.F().GetPlayerInput(0)->Data));

    m.SetAbsent(0, true);
    m.Tick();
    EXPECT_TRUE(state.hasBotTakeover);
    EXPECT_EQ(state.botTakeover.WhichFramesToUpdateOn, 0) << "a new take-over starts from a zeroed bot state";
    // With bucket 0 the bot updates on frames divisible by ten. Its first tick thus counts one on
    // frame 40 and none on frame 41; a higher count would be left from the earlier take-over.
    EXPECT_EQ(state.botTakeover.TargetGiveUpState.Count, m.F().Number % 10 == 0 ? 1 : 0);
}

TEST(PlayerMind, JoinDataAbilitiesFillOnlyFourSlotsAndUnknownLinksAreEmpty) {
    LongDeathmatch m;
    RuntimePlayer data;
    // The first link leads nowhere and the second to an existing asset that is no ability. Both
    // must give id 0, the same as a slot that was never filled.
    data.abilities = {AbilityDataLink{"nothing-by-this-name"}, AbilityDataLink{std::string(m.constants->Guid())}};
    m.JoinBytes(0, RuntimePlayer::ToByteArray(data));
    m.Ticks(2);
    ASSERT_EQ(m.Minds().size(), 1u);
    for (const auto& ability : m.Minds()[0]->Fields.abilitiesOnSpawn) EXPECT_EQ(ability._id, 0);
}

// The second argument is only a hint, the id a slot already holds. Whether it is right, stale or
// of another type, the answer must equal the plain lookup; all 36 pairs of link and hint are
// tried.
TEST(PlayerMind, AnAbilityIdCheckedAgainstTheSlotsIdIsTheOneItsGuidLooksUp) {
    MatchFixture m;
    const auto first = std::make_shared<AbilityData>("first-ability");
    const auto second = std::make_shared<AbilityData>("second-ability");
    const auto unnamed = std::make_shared<AbilityData>("");
    m.Add(first);
    m.Add(second);
    m.Add(unnamed);
    // No match is started here, so the registry is activated by hand before the ids are read.
    m.registry.Activate();
    const std::vector<std::optional<std::string>> guids = {
        "first-ability", "second-ability", "", std::nullopt, "nothing-by-this-name", std::string(m.constants->Guid())};
    // The id of the constants belongs to an asset that is not an ability, so a hint whose guid
    // matches must still be refused for its type.
    const std::vector<std::int32_t> knowns = {0, first->Id(), second->Id(), unnamed->Id(), m.constants->Id(), 9999};
    for (const auto& guid : guids)
        for (const std::int32_t known : knowns) {
            SCOPED_TRACE(guid.value_or("(none)") + " with " + std::to_string(known));
            const AbilityDataLink link{guid};
            EXPECT_EQ(Heroes::AbilityId(link, known), Heroes::AbilityId(link));
        }
}

TEST(PlayerMind, TheLoadoutFollowsJoinDataThatReordersItsAbilities) {
    MatchFixture m;
    auto mode = std::make_shared<Deathmatch>("deathmatch");
    mode->playToScore = 100;
    const auto first = std::make_shared<AbilityData>("first-ability");
    const auto second = std::make_shared<AbilityData>("second-ability");
    m.Add(first);
    m.Add(second);
    m.Start(mode, 1);
    RuntimePlayer data;
    data.abilities = {AbilityDataLink{"first-ability"}, AbilityDataLink{"second-ability"}};
    m.JoinWith(0, data);
    m.Ticks(2);
    ASSERT_EQ(m.Minds().size(), 1u);
    // Fetches the mind anew on each call, so the same lambda serves before and after the second
    // join.
    const auto slots = [&] {
        std::vector<std::int32_t> ids;
        for (const auto& ability : m.Minds()[0]->Fields.abilitiesOnSpawn) ids.push_back(ability._id);
        return ids;
    };
    EXPECT_EQ(slots(), (std::vector<std::int32_t>{first->Id(), second->Id(), 0, 0}));
    // Swapping the two makes the id in each slot a valid ability but the wrong one: slot 0 holds
    // the first ability's id while the data now names the second. The third link is no ability and
    // leaves its slot at 0.
    data.abilities = {AbilityDataLink{"second-ability"}, AbilityDataLink{"first-ability"},
                      AbilityDataLink{std::string(m.constants->Guid())}};
    m.JoinWith(0, data);
    m.Ticks(2);
    EXPECT_EQ(slots(), (std::vector<std::int32_t>{second->Id(), first->Id(), 0, 0}));
}

TEST(PlayerMind, JoinDataNamingAnUnknownOrWrongTypeHeroIsIgnoredAndTheEarlierRecordStays) {
    LongDeathmatch m;
    RuntimePlayer first;
    first.name = "first";
    m.JoinWith(0, first);
    m.Tick();
    // One name is unknown and the other belongs to an asset that is not a character. The first
    // record has to survive both refusals in turn.
    for (const char* hero : {"nothing-by-this-name", "constants"}) {
        SCOPED_TRACE(hero);
        RuntimePlayer later;
        later.name = "later";
        later.Template = CharacterDataLink{std::string(hero)};
        m.JoinWith(0, later);
        // Cleared after the join data is handed over and before the tick, so that the error found
        // below comes from this tick and not from an earlier round of the loop.
        m.errors.clear();
        m.Tick();
        ASSERT_NE(m.F().GetPlayerData(0), nullptr);
        EXPECT_EQ(m.F().GetPlayerData(0)->name, "first");
        EXPECT_FALSE(m.errors.empty()) << "the refusal is logged";
    }
}

TEST(PlayerMind, ASnapshotOfATakenOverMindReadsBackTheSame) {
    TakeOver m;
    m.SetAbsent(0, true);
    m.Ticks(12);
    const auto snapshot = m.F().Serialize();
    // A copy of the fields, since Player() points into the frame that the next ticks change.
    const MindFields before = m.Player()->Fields;
    // The player's return and three more ticks change the mind. Without them the comparison would
    // hold even if Deserialize did nothing.
    m.SetAbsent(0, false);
    m.Ticks(3);
    m.F().Deserialize(snapshot);
    // Frame records are packed; a snapshot must restore the very bytes.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(std::memcmp(&m.Player()->Fields, &before, sizeof(MindFields)), 0);
}

} // namespace
} // namespace sim
