// Runs a short match of every mode on arbitrary bytes: the first byte picks the mode, then each step of the data
// either delivers join data (any bytes, so also undecodable or naming unknown heroes and teams), sets a player's
// input bytes and presence flags, or runs ticks.
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"
#include "tests/game/fixtures/match_fixture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using sim::testing::MatchFixture;

// Besides returning the mode, this fills the map data and the match config, so it has to run
// before Start. Taking the byte modulo 6 gives every value a mode: 7 makes a team deathmatch,
// while 5 and 11 both fall to the default, bomb defusal.
std::shared_ptr<sim::GameRulesData> MakeMode(MatchFixture& m, std::uint8_t pick) {
    auto team = [&](const char* guid) { return m.Add(std::make_shared<sim::TeamData>(guid)); };
    const sim::TeamDataLink red = team("red");
    const sim::TeamDataLink blue = team("blue");
    const std::vector<kit::FPVector2> points = {{0, 0}, {3, 0}, {0, 3}};
    sim::MapExtraData::TeamMapData teams;
    // One entry per team; both hold the same three points, so the teams spawn on top of each
    // other.
    teams.spawnPoints = {{points}, {points}};
    m.mapData->teamDeathmatchData = teams;
    m.mapData->lastTeamStandingData = teams;
    m.mapData->bombDefusalData = teams;
    switch (pick % 6) {
    case 0: {
        auto mode = std::make_shared<sim::Deathmatch>("mode");
        mode->playToScore = 3;
        mode->gameStartDelay = kit::FP::Half;
        m.config->gameRulesExtraData = std::make_shared<sim::DeathmatchExtraData>(2);
        return mode;
    }
    case 1: {
        auto mode = std::make_shared<sim::TeamDeathmatch>("mode");
        mode->teams = {red, blue};
        mode->playToScore = 3;
        m.config->gameRulesExtraData = std::make_shared<sim::TeamDeathmatchExtraData>(1);
        return mode;
    }
    case 2: {
        auto mode = std::make_shared<sim::LastManStanding>("mode");
        mode->livesPerPlayer = 1;
        mode->gameStartDelay = kit::FP::Half;
        m.config->gameRulesExtraData = std::make_shared<sim::LastManStandingExtraData>(2);
        return mode;
    }
    case 3: {
        auto mode = std::make_shared<sim::LastTeamStanding>("mode");
        mode->teams = {red, blue};
        mode->playToScore = 2;
        mode->roundStartTime = kit::FP::Half;
        m.config->gameRulesExtraData = std::make_shared<sim::LastTeamStandingExtraData>(1);
        return mode;
    }
    case 4: {
        auto mode = std::make_shared<sim::Singleplayer>("mode");
        auto bot = std::make_shared<sim::RegularFireBot>("scripted");
        // The bot goes to Add as MindData, and the objective below as its template type, so that
        // the links match the types of the fields they fill.
        m.mapData->singleplayerData.bots = {{sim::Alignment_Union_Singleplayer_Team::Foe,
                                             {4, 4},
                                             {},
                                             {},
                                             m.Add(std::static_pointer_cast<sim::MindData>(bot)),
                                             {}}};
        auto time = std::make_shared<sim::TimeElapses>("time");
        time->seconds = kit::FP(2);
        mode->objectives = {m.Add(std::static_pointer_cast<sim::SingleplayerObjectiveTemplate>(time))};
        return mode;
    }
    default: {
        auto mode = std::make_shared<sim::BombDefusal>("mode");
        mode->teams = {{sim::BombDefusal::Side::Attacking, red, {}}, {sim::BombDefusal::Side::Defending, blue, {}}};
        mode->scoreGoal = {sim::BombDefusal::ScoreGoal::GoalType::BestOf, 3};
        mode->roundStartTime = kit::FP::Half;
        mode->roundEndTime = kit::FP::Half;
        // A round without a plant takes about two seconds: half before, one of play and half
        // after. Best of three can therefore need several rounds.
        mode->roundTimerInSeconds = kit::FP(1);
        m.config->gameRulesExtraData = std::make_shared<sim::BombDefusalExtraData>(1);
        return mode;
    }
    }
}

} // namespace

// libFuzzer calls this once per input. Each call builds its own fixture, and two bytes are the
// least that give both a mode and one step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    constexpr int players = 4;
    MatchFixture m;
    m.Start(MakeMode(m, data[0]), players);
    std::size_t at = 1;
    int ticks = 0;
    // Only tick steps count towards the limit, and it is checked before a step. A step adds at
    // most 32, so the loop stops at 431 ticks at the latest; the other steps are bounded by the
    // data, as each uses up at least one byte.
    while (at < size && ticks < 400) {
        // The low two bits choose the step and the high four the player, modulo 4. For example
        // 0x1A is step 2 for player 1 with bit 3 set, which makes that player absent; 0x12 makes
        // the same player present.
        const std::uint8_t op = data[at++];
        const int player = (op >> 4) % players;
        switch (op & 3) {
        case 0: {
            std::size_t length = 0;
            if (at < size) {
                // The length byte is cut to what follows it. With size 10 and at 4, five bytes
                // remain, so a length of 200 becomes 5. The check above keeps the subtraction from
                // wrapping below zero.
                length = std::min<std::size_t>(data[at], size - at - 1);
                ++at;
            }
            // When the step byte was the last one, this delivers an empty span that starts one
            // past the end, which is never read.
            m.JoinBytes(player, std::span(data + at, length));
            at += length;
            break;
        }
        case 1: {
            // Data that ends early leaves the rest of the input zero.
            std::array<std::uint8_t, 64> bytes{};
            for (std::size_t i = 0; i < bytes.size() && at < size; ++i) bytes[i] = data[at++];
            m.SetInputBytes(player, bytes);
            break;
        }
        case 2:
            m.SetAbsent(player, (op & 8) != 0);
            break;
        default: {
            // Gives 1 to 32 ticks from bits 2 to 6: 0x03 gives 1 and 0x7F gives 32. Those bits
            // overlap the player's, which this step does not use.
            const int count = 1 + (op >> 2) % 32;
            m.Ticks(count);
            ticks += count;
            break;
        }
        }
    }
    // Lets a join, input or presence change at the very end of the data still go through some
    // ticks.
    m.Ticks(30);
    return 0;
}
