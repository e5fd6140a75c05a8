// A new player's first matches against the bots: one hero played as a beginner plays (late to react, walking at the
// nearest foe, tapping abilities without aiming) lives through its first half-minute in most deathmatches and bomb
// defusals, and falls in none of the first ten seconds of any match that the lobby's first battles bring.

#include "sim/game/characters/character.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/team_modes.h"
#include "tests/content/hero_match.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using hero_match::Fixed;
using hero_match::Flat;
using hero_match::HeroMatch;

constexpr int HalfMinute = 30 * 60;

/// The beginner: it looks at the match only every `reaction` ticks, walks to the nearest foe and stops short of it,
/// and taps one ability now and then the way it happens to face.
class Beginner {
public:
    explicit Beginner(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}

    sim::InputStruct Next(HeroMatch& match, int tick) {
        input_.isPressed[slot_] = false;
        if (tick % Reaction != 0) return input_;
        sim::Frame::Current = &match.Frame();
        sim::Character* me = match.Hero();
        if (me == nullptr) return input_;
        const glm::vec2 at = Flat(me->Transform2D.Position);
        sim::Character* foe = sim::CharacterOps::NearestEnemy(me, std::nullopt);
        const glm::vec2 way = foe != nullptr ? Flat(foe->Transform2D.Position) - at : glm::vec2{0, 0};
        const float nearest = foe != nullptr ? glm::length(way) : 1e9f;
        glm::vec2 move = nearest < 1e8f && nearest > 6 ? glm::normalize(way) : glm::vec2{0, 0};
        // Near a foe it shuffles about at random.
        if (nearest <= 6) move = glm::normalize(glm::vec2{Random() - 0.5f, Random() - 0.5f} + 0.001f);
        input_.UnnormalizedMovement_WorldCoordinates = Fixed(move);
        if (glm::length(move) > 0)
            input_.Rotation_RadiansFromY = kit::FPMath::SignedAngle(kit::FPVector2::Up, Fixed(move));
        // An ability about once in three looks, never aimed.
        if (Random() < 0.35f) {
            slot_ = static_cast<int>(Random() * 4) % 4;
            input_.isPressed[slot_] = true;
        }
        return input_;
    }

private:
    static constexpr int Reaction = 24;

    float Random() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

    std::uint32_t state_;
    sim::InputStruct input_;
    int slot_ = 0;
};

struct FirstMatch {
    std::string mode;
    int bots;
    const char* name;
    /// Of four matches, how many the beginner lives through the half-minute of at least.
    int survivedOfFour;
};

void PrintTo(const FirstMatch& m, std::ostream* out) {
    *out << m.name;
}

class FirstMatches : public ::testing::TestWithParam<FirstMatch> {};

/// Seconds from the beginner's first stand until it first falls, at most 30.
float SecondsAlive(const FirstMatch& kind, const std::string& map, std::int32_t seed) {
    HeroMatch match({kind.mode, map, "Tarvick", kind.bots, seed});
    if (!match.UntilHeroStands()) return 0;
    Beginner beginner(static_cast<std::uint32_t>(seed));
    for (int tick = 0; tick < HalfMinute; ++tick) {
        match.Tick(beginner.Next(match, tick));
        sim::Frame::Current = &match.Frame();
        if (!sim::CharacterOps::IsAlive(match.Hero())) return static_cast<float>(tick) / 60;
    }
    return 30;
}

TEST_P(FirstMatches, ABeginnerLivesThroughTheFirstHalfMinute) {
    std::vector<float> alive;
    for (const char* map : {"Quarry", "Harbour", "Orchard"})
        for (std::int32_t seed = 1; seed <= 4; ++seed) alive.push_back(SecondsAlive(GetParam(), map, seed));
    const auto survived = std::count_if(alive.begin(), alive.end(), [](float s) { return s >= 30; });
    std::sort(alive.begin(), alive.end());
    std::cout << GetParam().name << ": survived the first half-minute in " << survived << " of " << alive.size()
              << " matches; shortest life " << alive.front() << " s, median " << alive[alive.size() / 2] << " s\n";
    EXPECT_GE(survived * 4, static_cast<std::int64_t>(alive.size()) * GetParam().survivedOfFour)
        << "a beginner survives its first half-minute in " << GetParam().survivedOfFour << " matches of four";
    EXPECT_GE(alive.front(), 10.0f) << "no beginner falls within ten seconds";
}

INSTANTIATE_TEST_SUITE_P(OfEachKind, FirstMatches,
                         // In a bomb defusal the beginner is its side's carrier: the defenders wait at their
                         // sites and its teammates walk with it.
                         ::testing::Values(FirstMatch{"Deathmatch", 5, "a deathmatch of six", 3},
                                           FirstMatch{"Deathmatch", 1, "a deathmatch of two", 3},
                                           FirstMatch{"BombDefusal", 5, "a bomb defusal of three against three", 3}),
                         [](const ::testing::TestParamInfo<FirstMatch>& info) {
                             return info.param.mode + std::to_string(info.param.bots + 1);
                         });

/// A beginner's whole bomb defusals: its side, the attackers, for whom it carries the bomb, still wins rounds, and so
/// do the defenders.
TEST(FirstBombMatches, EitherSideWinsRounds) {
    int rounds[2] = {0, 0};
    int matches[2] = {0, 0};
    for (const char* map : {"Quarry", "Harbour", "Orchard"})
        for (std::int32_t seed = 1; seed <= 4; ++seed) {
            HeroMatch match({"BombDefusal", map, "Tarvick", 5, seed});
            ASSERT_TRUE(match.UntilHeroStands());
            sim::Frame::Current = &match.Frame();
            const sim::Mind* mind = match.Frame().GetMind(match.Frame().Global()->Players[0].Mind);
            ASSERT_EQ(sim::TeamModes::TeamOf(mind), 0) << "the beginner plays for the attackers";
            Beginner beginner(static_cast<std::uint32_t>(seed));
            for (int tick = 0; tick < 15 * 60 * 60 && !match.Result().ended; ++tick)
                match.Tick(beginner.Next(match, tick));
            sim::Frame::Current = &match.Frame();
            EXPECT_TRUE(match.Result().ended) << map << " " << seed;
            const auto& scores = sim::Rules::State().BombDefusal.teamScores.Scores;
            rounds[0] += scores[0], rounds[1] += scores[1];
            matches[scores[0] > scores[1] ? 0 : 1] += 1;
        }
    std::cout << "the beginner's side won " << rounds[0] << " rounds and " << matches[0] << " matches, the defenders "
              << rounds[1] << " rounds and " << matches[1] << " matches\n";
    EXPECT_GE(rounds[0] * 5, rounds[0] + rounds[1]) << "the beginner's side wins a fifth of the rounds";
    EXPECT_GE(rounds[1] * 5, rounds[0] + rounds[1]) << "the defenders win a fifth of the rounds";
}

} // namespace
