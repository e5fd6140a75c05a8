#include "client/backend/backend_singleton.h"
#include "client/match/arena/practice_arena.h"
#include "client/match/game_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/match_scene.h"
#include "client/match/sim_runner.h"
#include "client/modes/end/end_game_records.h"
#include "client/modes/hud/mode_hud.h"
#include "client/modes/hud/score_hud.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/events.h"
#include "tests/backend/server_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace client;

namespace {

const std::filesystem::path Content = std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content";

/// One local match of a mode with its real HUD, played by bots to its end against the real server.
struct PlayedMatch {
    backendtest::TempDir dir;
    backendtest::ServerProcess server{dir.Path()};
    std::unique_ptr<engine::World> world = backendtest::MakeWorld("modes-device-0001");
    std::optional<bool> completed;
    std::int32_t experienceBefore = 0, medalsBefore = 0;

    explicit PlayedMatch(const std::string& mode) {
        auto& backend = world->CreateObject("Backend").AddComponent<BackendSingleton>();
        backend.ipAddress = "127.0.0.1";
        backend.useCustomPort = true;
        backend.port = server.Port();
        backend.serverKey = server.ServerKey();
        backend.keepLogOn = true;
        EXPECT_TRUE(backendtest::Pump(*world, [] { return BackendSingleton::InstanceInitialized(); }));
        experienceBefore = backend.GetReadOnlyPlayerData().experience;
        medalsBefore = backend.GetReadOnlyPlayerData().medals;
        EndGameRecords::Clear();
        const PracticeArena arena = PracticeArena::Build();
        LocalMatchOptions options;
        options.mode = mode;
        options.bots = 3;
        BuildLocalMatchScene(*world, arena, options);
        ModeHud::AddTo(*world, Content);
        GameManager::AfterGame([this](bool gameCompleted) { completed = gameCompleted; });
    }
    ~PlayedMatch() { SimRunner::ShutdownAll(); }

    /// Runs `seconds` of frames of a thirtieth of a second.
    void Play(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) world->RunFrame(1.0f / 30);
    }
    /// Runs frames until the match is torn down, at most `seconds`.
    bool PlayUntilTornDown(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30) && !completed; ++frame) world->RunFrame(1.0f / 30);
        return completed.has_value();
    }
    /// The account's experience and medals as the server holds them now.
    std::pair<std::int32_t, std::int32_t> Account() {
        auto refreshed = BackendSingleton::Instance()->RefreshReadOnlyPlayerData();
        EXPECT_TRUE(backendtest::Pump(*world, [&] { return refreshed.Done(); }));
        const auto& data = BackendSingleton::Instance()->GetReadOnlyPlayerData();
        return {data.experience, data.medals};
    }
};

/// Raises a mode's game-ended event as the simulation's tick does: the local side wins.
void EndTheMatch(const std::string& mode) {
    sim::Frame scratch;
    sim::FrameEvents events(scratch);
    sim::Mind* local = LocalPlayerQueries::LocalMind();
    ASSERT_NE(local, nullptr);
    const sim::EntityRefMind me(local->_entity._ref);
    const sim::GameRulesData* rules = sim::Frame::Current->Global()->GameRules.Template.Asset();
    auto localTeam = [&](const std::vector<sim::TeamDataLink>& teams) {
        return sim::AssetRef<sim::TeamData>(
            teams.at(static_cast<std::size_t>(local->Fields.alignment.state.team.teamIdx)).Instance());
    };
    if (mode == "deathmatch") events.GameEnded_Deathmatch(me);
    if (mode == "last-man-standing") events.GameEnded_LastManStanding(me);
    if (mode == "team-deathmatch")
        events.GameEnded_TeamDeathmatch(localTeam(dynamic_cast<const sim::TeamDeathmatch*>(rules)->teams));
    if (mode == "last-team-standing")
        events.GameEnded_LastTeamStanding(localTeam(dynamic_cast<const sim::LastTeamStanding*>(rules)->teams));
    ASSERT_NE(scratch.EventHead(), nullptr);
    scratch.EventHead()->Raise(nullptr);
    scratch.Reset();
}

class MatchEnd : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(MatchEnd, EndsWithItsRewardsOnTheAccountAndTearsDownOnce) {
    PlayedMatch match(GetParam());
    match.Play(8);
    ASSERT_NE(sim::Frame::Current, nullptr);
    ASSERT_TRUE(sim::Frame::Current->Global()->GameRules.Initialized) << GetParam();
    EXPECT_GE(match.world->FindAll<engine::UiCanvas>().size(), 1u) << "the mode's HUD is up";
    EndTheMatch(GetParam());
    ASSERT_TRUE(EndGameRecords::RewardsSlot().has_value());
    EXPECT_FALSE(EndGameRecords::Rank().has_value()) << "the report starts with an empty rank slot";
    const Rewards total = EndGameRecords::RewardsSlot()->rewards->Total();
    const std::string mode = GetParam();
    // Last man standing rewards the placement the frame holds; the match was ended before anyone was out.
    EXPECT_EQ(EndGameRecords::RewardsSlot()->rewards->victory, mode != "last-man-standing");
    ASSERT_TRUE(match.PlayUntilTornDown(12)) << GetParam() << " was not torn down";
    EXPECT_TRUE(*match.completed);
    EXPECT_TRUE(backendtest::Pump(*match.world, [] { return EndGameRecords::Rank().has_value(); }));
    const auto [experience, medals] = match.Account();
    EXPECT_GT(total.xp, 0);
    EXPECT_EQ(experience, match.experienceBefore + total.xp);
    EXPECT_EQ(medals, match.medalsBefore + total.medals);
    EXPECT_EQ(EndGameRecords::Results().has_value(), mode == "team-deathmatch" || mode == "last-man-standing");
}

INSTANTIATE_TEST_SUITE_P(EveryPracticeMode, MatchEnd,
                         testing::Values("deathmatch", "team-deathmatch", "last-man-standing", "last-team-standing"));
