/*
 * Drives the client's mode containers against a fake host and reads back what they did. Most tests
 * wrap a shared rules object in its container, make a few calls, then look at the host's lists of
 * teardowns and built HUDs, at the returned text, or at the rules object itself. Raising the
 * host's match number stands for the start of another match. The end-of-game records are static
 * and outlive a test, so tests that depend on them being empty clear them first. The remaining
 * tests check plain helpers for waits, rounding, colours and HUD text.
 */
#include "client/modes/end/end_game_records.h"
#include "client/modes/rules/deathmatch_asset.h"
#include "client/modes/rules/last_man_standing_asset.h"
#include "client/modes/rules/match_reads.h"
#include "client/modes/rules/mode_containers.h"
#include "client/modes/rules/round_team_mode_asset.h"
#include "client/modes/rules/singleplayer_asset.h"
#include "client/modes/rules/team_deathmatch_asset.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "tests/modes/fake_host.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace client;

// Fractions of a millisecond are dropped, not rounded: 1.0009 s is 1000.9 ms and gives 1000, where
// rounding would give 1001. A negative wait counts as no wait.
TEST(EndSequenceWaits, AreWholeMillisecondsTruncated) {
    for (auto [seconds, ms] : {std::pair{1.0009f, 1000LL}, {2.5f, 2500LL}, {0.0f, 0LL}, {-1.0f, 0LL}})
        EXPECT_EQ(WaitMilliseconds(seconds), ms) << seconds;
    // Converting an infinite float to an integer is undefined in C++, so this 0 has to come from a
    // check made before the conversion.
    EXPECT_EQ(WaitMilliseconds(std::numeric_limits<float>::infinity()), 0);
}

// The first call takes the teardown lock and reports an unfinished game without a winner; the
// second finds the lock held and adds no teardown. Once cleared, the lock can be taken again,
// which a container reused for another match relies on.
TEST(TeardownLock, LeavingTwiceTearsDownOnce) {
    modestest::FakeHost host;
    DeathmatchAsset mode(std::make_shared<sim::Deathmatch>("modes/dm", "Deathmatch"));
    mode.LeaveGameEarly();
    mode.LeaveGameEarly();
    ASSERT_EQ(host.teardowns.size(), 1u);
    EXPECT_FALSE(host.teardowns[0].gameCompleted);
    EXPECT_FALSE(host.teardowns[0].winner);
    EXPECT_TRUE(mode.HasGameEnded());
    mode.ClearGameTeardownLock();
    EXPECT_TRUE(mode.AcquireGameTeardownLock());
}

// Runs each mode through two matches on one host. The list of built HUDs is never emptied in
// between, so the expected counts are running totals: 0 while the intro plays, 1 after it, 2 after
// the second match.
TEST(ModeHud, IsBuiltOncePerMatchAfterAnIntroThatPlays) {
    std::vector<std::unique_ptr<GameRulesDataAsset>> modes;
    auto dm = std::make_unique<DeathmatchAsset>(std::make_shared<sim::Deathmatch>("modes/dm", "DM"));
    dm->spawnViews = {"hud/dm.json"};
    modes.push_back(std::move(dm));
    auto tdm = std::make_unique<TeamDeathmatchAsset>(std::make_shared<sim::TeamDeathmatch>("modes/tdm", "TDM"));
    tdm->spawnViews = {"hud/tdm.json"};
    modes.push_back(std::move(tdm));
    auto lms = std::make_unique<LastManStandingAsset>(std::make_shared<sim::LastManStanding>("modes/lms", "LMS"));
    lms->spawnViews = {"hud/lms.json"};
    modes.push_back(std::move(lms));
    auto lts = std::make_unique<LastTeamStandingAsset>(std::make_shared<sim::LastTeamStanding>("modes/lts", "LTS"));
    lts->spawnViews = {"hud/lts.json"};
    modes.push_back(std::move(lts));
    auto bd = std::make_unique<BombDefusalAsset>(std::make_shared<sim::BombDefusal>("modes/bd", "BD"));
    bd->spawnViews = {"hud/bd.json"};
    modes.push_back(std::move(bd));
    // Free play has no goal, yet its hero's cooldowns are on that HUD.
    auto free = std::make_unique<SingleplayerAsset>(std::make_shared<sim::Singleplayer>("modes/free", "Free"));
    free->spawnViews = {"hud/sp.json"};
    modes.push_back(std::move(free));
    for (const auto& mode : modes) {
        // A fresh host for each mode starts the count at zero, so one mode's HUD cannot make up
        // for another's that is missing.
        modestest::FakeHost host;
        host.introPlaying = true;
        mode->Init();
        EXPECT_TRUE(host.instantiated.empty()) << mode->AssetObject().Name() << ": the intro builds it when it ends";
        host.introPlaying = false;
        // The repeated call must be harmless: whoever asks second in the same match gets no second
        // HUD.
        mode->SpawnObjects();
        mode->SpawnObjects();
        EXPECT_EQ(host.instantiated.size(), 1u) << mode->AssetObject().Name();
        mode->OnDestroy();
        // With a new match number and no intro playing, the guard against building twice must let
        // one more HUD through.
        host.match = 2;
        mode->Init();
        mode->SpawnObjects();
        EXPECT_EQ(host.instantiated.size(), 2u)
            << mode->AssetObject().Name() << ": without an intro the start builds it";
        mode->OnDestroy();
    }
}

TEST(ModeTexts, FillTheirNumbers) {
    auto deathmatch = std::make_shared<sim::Deathmatch>("modes/dm", "Deathmatch");
    deathmatch->playToScore = 15;
    DeathmatchAsset dm(deathmatch);
    EXPECT_EQ(dm.WinDescription(), "First player to\n15 kills wins");
    EXPECT_EQ(dm.ShortWinDescription(), "First to 15");

    auto bombRules = std::make_shared<sim::BombDefusal>("modes/bomb", "Bomb");
    // The container shares this rules object, so edits made through the reference after its
    // construction show up in the texts, which are put together when asked for.
    sim::BombDefusal& bomb = *bombRules;
    BombDefusalAsset bd(bombRules);
    bomb.scoreGoal = {sim::BombDefusal::ScoreGoal::GoalType::BestOf, 5};
    EXPECT_EQ(bd.ShortWinDescription(), "Best of 5");
    EXPECT_EQ(bd.WinDescription(), "Best of 5");
    // A goal type that the text code does not know must throw instead of yielding a blank or
    // misleading line.
    bomb.scoreGoal.goalType = static_cast<sim::BombDefusal::ScoreGoal::GoalType>(7);
    EXPECT_THROW((void)bd.ShortWinDescription(), std::runtime_error);

    LastManStandingAsset lms(std::make_shared<sim::LastManStanding>("modes/lms", "LMS"));
    EXPECT_EQ(lms.ShortWinDescription(), "Last one standing wins!");
}

// First, second and third place each have their own closing line, while 8 shows the one for a
// lower place. The break stays as <br> here; turning it into a newline is left to
// MatchReads::WithLineBreaks.
TEST(ModeTexts, PlacementBannersOfLastManStanding) {
    for (auto [placement, text] : {std::pair{1, "VICTORY<br>You placed 1st!"},
                                   {2, "YOU PLACED 2ND<br>So close!"},
                                   {3, "YOU PLACED 3RD<br>You're on track to greatness!"},
                                   {8, "YOU PLACED 8TH<br>Get them next time!"}})
        EXPECT_EQ(LastManStandingAsset::GetPlacementString(placement), text) << placement;
}

// Saving copies the container's bomb view and layer into the shared rules. With no view set, the
// rules get the placeholder "EmptyView" on layer 0, and an empty friendly name is filled from the
// rules' name. The second save shows that set values replace the placeholder and that a name
// already chosen is kept.
TEST(BombDefusalContainer, NamesItsBombViewBeforeSaving) {
    auto bombRules = std::make_shared<sim::BombDefusal>("modes/bomb", "Bomb");
    sim::BombDefusal& bomb = *bombRules;
    BombDefusalAsset bd(bombRules);
    bd.OnBeforeSerialize();
    EXPECT_EQ(bomb.bomb.autoPopulatedByClient.viewName, "EmptyView");
    EXPECT_EQ(bomb.bomb.autoPopulatedByClient.collisionLayer, 0);
    EXPECT_EQ(bd.friendlyName, "Bomb");
    bd.bombView = "effects/bomb";
    bd.bombViewLayer = 9;
    bd.friendlyName = "Plant it";
    bd.OnBeforeSerialize();
    EXPECT_EQ(bomb.bomb.autoPopulatedByClient.viewName, "effects/bomb");
    EXPECT_EQ(bomb.bomb.autoPopulatedByClient.collisionLayer, 9);
    EXPECT_EQ(bd.friendlyName, "Plant it");
}

TEST(ModeSettings, EndSweepsReadTheirAuthoredFraming) {
    // Both modes are given the same settings, each with its own section to read: the deathmatch
    // takes gameEndCameraZoom and the last-team-standing mode roundEndCameraZoom.
    const auto settings = boost::json::parse(R"({"gameEndCameraZoom": {"offsetsFromCentered": [[0, 6.5, 7], [1, 2, 3]],
                                                 "zoomTimeSeconds": 1.5, "finalFovDegrees": 40},
                                                 "roundEndCameraZoom": {"finalFovInDegrees": 35, "heightOffset": 2}})");
    auto made = ModeContainers::Make(std::make_shared<sim::Deathmatch>("modes/dm", "DM"), settings);
    const auto* deathmatch = dynamic_cast<DeathmatchAsset*>(made.get());
    ASSERT_NE(deathmatch, nullptr);
    ASSERT_EQ(deathmatch->gameEndCameraZoom.offsetsFromCentered.size(), 2u);
    EXPECT_EQ(deathmatch->gameEndCameraZoom.offsetsFromCentered[0], glm::vec3(0, 6.5f, 7));
    EXPECT_FLOAT_EQ(deathmatch->gameEndCameraZoom.zoomTimeSeconds, 1.5f);
    EXPECT_FLOAT_EQ(deathmatch->gameEndCameraZoom.finalFovDegrees, 40);
    // Reassigning lets go of the deathmatch container, so the pointer taken from it above must not
    // be used from here on.
    made = ModeContainers::Make(std::make_shared<sim::LastTeamStanding>("modes/lts", "LTS"), settings);
    const auto* lts = dynamic_cast<LastTeamStandingAsset*>(made.get());
    ASSERT_NE(lts, nullptr);
    EXPECT_FLOAT_EQ(lts->roundEndCameraZoom.finalFovInDegrees, 35);
    EXPECT_FLOAT_EQ(lts->roundEndCameraZoom.heightOffset, 2);
    EXPECT_FLOAT_EQ(lts->roundEndCameraZoom.minimumDistanceFromPlayer, 6) << "unset values keep their defaults";
}

TEST(ModeSettings, LoadingTheBombModeLeavesItsBakedBombViewAlone) {
    // What the bake wrote is what every peer and the headless simulation run; the client's settings file has no
    // say in it, and a container without a bomb view keeps the placeholder.
    struct Case {
        std::string bakedView;
        std::int32_t bakedLayer;
        const char* settings;
    };
    // The first row has settings that disagree with the bake (layer 9 against 4), the second has
    // none, and the third names a view where the bake left the placeholder. In all three the baked
    // pair must survive.
    for (const auto& c : std::vector<Case>{{"effects/bomb", 4, R"({"bombView": "effects/other", "bombViewLayer": 9})"},
                                           {"effects/bomb", 4, "{}"},
                                           {"EmptyView", 0, R"({"bombView": "effects/bomb"})"}}) {
        auto rules = std::make_shared<sim::BombDefusal>("modes/bomb", "Bomb");
        // The baked values are in place before the container is made, so any write by the loading
        // code would show. Loading must therefore not copy the view into the rules as
        // OnBeforeSerialize does.
        rules->bomb.autoPopulatedByClient.viewName = c.bakedView;
        rules->bomb.autoPopulatedByClient.collisionLayer = c.bakedLayer;
        const auto made = ModeContainers::Make(rules, boost::json::parse(c.settings));
        ASSERT_NE(dynamic_cast<BombDefusalAsset*>(made.get()), nullptr);
        EXPECT_EQ(rules->bomb.autoPopulatedByClient.viewName, c.bakedView) << c.settings;
        EXPECT_EQ(rules->bomb.autoPopulatedByClient.collisionLayer, c.bakedLayer) << c.settings;
    }
}

// The setting is changed on the shared rules after the container exists, so MinBots has to read it
// on each call. A value outside the three named settings throws instead of passing for zero bots.
TEST(LastTeamStandingContainer, MinBotsFollowTheBotSetting) {
    using Bots = sim::LastTeamStanding::BotSettings;
    auto shared = std::make_shared<sim::LastTeamStanding>("modes/lts", "LTS");
    sim::LastTeamStanding& rules = *shared;
    LastTeamStandingAsset lts(shared);
    for (auto [setting, bots] : {std::pair{Bots::NoBots, 0}, {Bots::PlayersVsBots, 1}, {Bots::BotsVsBots, 2}}) {
        rules.botSettings = setting;
        EXPECT_EQ(lts.MinBots(), bots);
    }
    rules.botSettings = static_cast<Bots>(3);
    EXPECT_THROW((void)lts.MinBots(), std::runtime_error);
}

// Colours are handed out in the order minds are first asked about, not by their reference numbers:
// a comes first and gets index 0, b gets 1, and a asked again keeps 0. The third mind, c, wraps
// round to 2 % 2 = 0. An empty palette has nothing to wrap over and gives white.
TEST(FreeForAllColors, KeepEachMindsColourAndWrapPastThePalette) {
    const ColorPalette palette{{{1, 0, 0, 1}, {0, 1, 0, 1}}};
    FreeForAllColors colors;
    const sim::EntityRefMind a(3, 2), b(1, 2), c(5, 4);
    EXPECT_EQ(colors.ColorOf(a, palette), palette.colors[0]);
    EXPECT_EQ(colors.ColorOf(b, palette), palette.colors[1]);
    EXPECT_EQ(colors.ColorOf(a, palette), palette.colors[0]);
    EXPECT_EQ(colors.ColorOf(c, palette), palette.colors[0]);
    EXPECT_EQ(colors.ColorOf(c, ColorPalette{}), glm::vec4(1));
}

TEST(TeamKillBonus, RoundsHalfToEven) {
    // The cases that matter are the exact halves: 5 kills of 20 give 2.5, which goes down to 2,
    // and 7 give 3.5, which goes up to 4. Rounding halves away from zero would turn the first into
    // 3. The cast comes before the division because whole numbers would give 0 for any count below
    // 20.
    for (auto [kills, bonus] : {std::pair{5, 2}, {7, 4}, {0, 0}, {20, 10}})
        EXPECT_EQ(RoundHalfEven(static_cast<float>(kills) / 20.0f * 10.0f), bonus) << kills;
}

TEST(HudFormats, ClocksCountdownsAndOrdinals) {
    // Minutes do not roll over into hours, so 3600 seconds reads "60:00", and a clock that has run
    // below zero stays at "0:00".
    for (auto [seconds, text] :
         {std::pair{0LL, "0:00"}, {65LL, "1:05"}, {3599LL, "59:59"}, {3600LL, "60:00"}, {-1LL, "0:00"}})
        EXPECT_EQ(MatchReads::ClockText(seconds), text) << seconds;
    // Countdowns round up, so 0.01 seconds still reads "1" and zero is not shown while time
    // remains; a whole 3.0 stays "3".
    for (auto [seconds, text] : {std::pair{2.2f, "3"}, {3.0f, "3"}, {0.01f, "1"}})
        EXPECT_EQ(MatchReads::CeilText(seconds), text) << seconds;
    // 11 and 13 take "th" although they end in 1 and 3, so the last digit alone does not decide
    // the suffix.
    for (auto [n, text] : {std::pair{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {13, "13th"}})
        EXPECT_EQ(MatchReads::Ordinal(n), text) << n;
    EXPECT_EQ(MatchReads::WithLineBreaks("Respawning in<br>3"), "Respawning in\n3");
}

TEST(EndGameRecords, RankScreenIsSkippedWithoutAnOnlineReply) {
    EndGameRecords::Clear();
    EXPECT_TRUE(EndGameRecords::SkipRankScreen());
    // This record and the next differ just in their last flag. A stored record is not enough to
    // show the rank screen; the flag must be set as well.
    EndGameRecords::Rank() = EndGameRankScreenInitInfo{100, 120, 0, false};
    EXPECT_TRUE(EndGameRecords::SkipRankScreen());
    EndGameRecords::Rank() = EndGameRankScreenInitInfo{100, 120, 0, true};
    EXPECT_FALSE(EndGameRecords::SkipRankScreen());
    EndGameRecords::RefreshRewards(DetailedRewards(10, 2, 1, false, 0, 0, 0, true, 0));
    const auto slot = EndGameRecords::RewardsSlot();
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot.value_or(EndGameRewardsScreenInitInfo{}).rewards->Total(), (Rewards{10, 2, 1}));
    EndGameRecords::Clear();
}

TEST(EndGameRecords, NoneOfAMatchLeftEarlyReachesTheNextMatch) {
    engine::World world;
    modestest::FakeHost host;
    EndGameRecords::Clear();
    // Out of the running for now, with lives left and not first: leaving stores results but abandons the match.
    sim::Mind local{};
    local.Fields.GameRulesState.LastManStanding.livesRemaining = 2;
    local.Fields.GameRulesState.LastManStanding.placement = 3;
    host.localMind = &local;
    LastManStandingAsset left(std::make_shared<sim::LastManStanding>("modes/lms", "LMS"));
    left.LeaveGameEarly();
    ASSERT_EQ(host.teardowns.size(), 1u);
    EXPECT_FALSE(host.teardowns[0].gameCompleted);
    ASSERT_TRUE(EndGameRecords::Results().has_value());
    ASSERT_TRUE(EndGameRecords::RewardsSlot().has_value());
    // Leaving fills the results and rewards by itself, but the rank record is planted by hand so
    // that all three are present when the next match starts.
    EndGameRecords::Rank() = EndGameRankScreenInitInfo{100, 120, 0, true};

    host.match = 2;
    DeathmatchAsset next(std::make_shared<sim::Deathmatch>("modes/dm", "Deathmatch"));
    // Init of the new match's mode is what has to drop the three records, before anything in that
    // match can read them.
    next.Init();
    EXPECT_FALSE(EndGameRecords::Results().has_value()) << "the next match would end on the earlier results";
    EXPECT_FALSE(EndGameRecords::RewardsSlot().has_value());
    EXPECT_FALSE(EndGameRecords::Rank().has_value());
    next.OnDestroy();
    EndGameRecords::Clear();
}

TEST(BackendReport, WithoutABackendSaysThatNoCallWasMade) {
    engine::World world;
    modestest::FakeHost host;
    // Declared ahead of the subscription because the callback writes to it by reference, and
    // locals are destroyed in reverse order.
    std::vector<std::string> lines;
    kit::Subscription subscription =
        engine::Logger::MessageLogged().Subscribe([&](const engine::LogMessage& m) { lines.push_back(m.text); });
    DeathmatchAsset mode(std::make_shared<sim::Deathmatch>("modes/dm", "Deathmatch"));
    EndGameRecords::Rank() = EndGameRankScreenInitInfo{100, 120, 0, true};
    auto report = mode.GiveBackendRewards(DetailedRewards(10, 2, 1, false, 0, 0, 0, true, 0));
    world.RunFrame(0.05f);
    EXPECT_TRUE(report.Done());
    // Comparing the whole list also fails the test if any other message is logged while the report
    // runs.
    EXPECT_EQ(lines, (std::vector<std::string>{"Not issuing rewards because there is no backend to report them to."}));
    EXPECT_FALSE(EndGameRecords::Rank().has_value()) << "no earlier rank record stands for this match";
}

TEST(EndSequence, KeepsItsAwardsButLeavesTheNextMatchStanding) {
    for (const bool nextMatchStarted : {false, true}) {
        engine::World world;
        modestest::FakeHost host;
        EndGameRecords::Clear();
        DeathmatchAsset mode(std::make_shared<sim::Deathmatch>("modes/dm", "Deathmatch"));
        mode.experienceOnLoss = 30;
        mode.gameEndWaitTime = 1;
        // The routine runs up to its first wait inside this call, which is why the rewards can be
        // read below before a single frame has passed. They hold the loss amount of 30.
        auto ending = mode.OnGameEndRoutine(sim::EntityRefMind(1, 2));
        const auto slot = EndGameRecords::RewardsSlot();
        ASSERT_TRUE(slot.has_value()) << "the awards are decided before the first wait";
        EXPECT_EQ(slot.value_or(EndGameRewardsScreenInitInfo{}).rewards->baseExperienceGained, 30);
        // The match number changes while the routine is suspended in its wait. It must still run
        // to its end, yet leave the teardown undone, since that would now hit the new match.
        if (nextMatchStarted) host.match = 2;
        // 40 frames of 0.05 s make 2 s, well past the end wait of 1 s.
        for (int frame = 0; frame < 40; ++frame) world.RunFrame(0.05f);
        EXPECT_TRUE(ending.Done());
        EXPECT_EQ(host.teardowns.size(), nextMatchStarted ? 0u : 1u) << nextMatchStarted;
    }
    EndGameRecords::Clear();
}
