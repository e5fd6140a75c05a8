// Every ability of every hero, cast from beside the outer walls and in the corners of every map, aimed at the wall,
// at a slant, and tapped unaimed: the hero, and the lantern it may fly back to, never leave the ground inside the
// outer walls.

#include "sim/behaviours/health.h"
#include "sim/behaviours/object_pose.h"
#include "sim/behaviours/tracking.h"
#include "sim/game/abilities/ability_state.h"
#include "sim/game/characters/character_data.h"
#include "tests/content/hero_match.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hero_match::Fixed;
using hero_match::Flat;
using hero_match::HeroMatch;

struct Arena {
    std::string map;
    std::string mode;
};

struct Case {
    Arena arena;
    std::string hero;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.hero << " on " << c.arena.map;
}

/// A place to cast from and the way out of the ground there.
struct Spot {
    glm::vec2 at;
    glm::vec2 out;
    const char* name;
};

std::vector<Spot> SpotsOf(const hero_match::Ground& ground, float radius) {
    const float m = radius + 0.1f;
    const glm::vec2 lo = ground.min + m;
    const glm::vec2 hi = ground.max - m;
    const glm::vec2 mid = (ground.min + ground.max) / 2.0f;
    const float d = std::sqrt(0.5f);
    return {{{hi.x, mid.y}, {1, 0}, "the +x wall"},     {{lo.x, mid.y}, {-1, 0}, "the -x wall"},
            {{mid.x, hi.y}, {0, 1}, "the +y wall"},     {{mid.x, lo.y}, {0, -1}, "the -y wall"},
            {{hi.x, hi.y}, {d, d}, "the +x+y corner"},  {{hi.x, lo.y}, {d, -d}, "the +x-y corner"},
            {{lo.x, hi.y}, {-d, d}, "the -x+y corner"}, {{lo.x, lo.y}, {-d, -d}, "the -x-y corner"}};
}

glm::vec2 Turned(glm::vec2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

/// Straight out, at a slant either way, and a tap that aims nowhere (the cast goes the way the hero faces).
struct Aim {
    float slant;
    bool aimed;
    const char* name;
};
constexpr Aim Aims[] = {{0, true, "aimed straight out"},
                        {40, true, "aimed 40 degrees off"},
                        {-55, true, "aimed -55 degrees off"},
                        {0, false, "tapped"}};

class Stranding : public ::testing::TestWithParam<Case> {
protected:
    /// Where the hero and what it tracks stand now; empty when all of it is on the ground.
    std::string Outside(HeroMatch& match) {
        sim::Frame::Current = &match.Frame();
        sim::Character* hero = match.Hero();
        if (hero == nullptr) return {};
        std::ostringstream out;
        const glm::vec2 p = Flat(hero->Transform2D.Position);
        if (!match.Arena().Holds(p)) out << "the hero stands at (" << p.x << ", " << p.y << ")";
        const sim::Behavior_TrackerResource* tracker = sim::TrackerResource::Of(&hero->_entity);
        if (tracker != nullptr && sim::TrackerResource::IsTracking(tracker) && !tracker->Fields.tracking.IsStatic()) {
            const glm::vec2 t = Flat(sim::ObjectPosition(tracker->Fields.tracking));
            if (!match.Arena().Holds(t)) out << "what it flies back to lies at (" << t.x << ", " << t.y << ")";
        }
        return out.str();
    }
};

TEST_P(Stranding, EveryCastStaysOnTheGround) {
    HeroMatch match({GetParam().arena.mode, GetParam().arena.map, GetParam().hero, 0, 3});
    ASSERT_TRUE(match.UntilHeroStands()) << "the hero never stood";
    const hero_match::Ground& ground = match.Arena();
    ASSERT_LT(ground.max.x - ground.min.x, 200.0f) << "the outer walls were not found";
    ASSERT_LT(ground.max.y - ground.min.y, 200.0f) << "the outer walls were not found";
    sim::Frame::Current = &match.Frame();
    const float radius = match.Hero()->DynamicBody.Radius.AsFloat();

    int casts = 0;
    for (const Spot& spot : SpotsOf(ground, radius))
        for (const Aim& aim : Aims) {
            // Each ability in turn from the spot, then the first again from wherever the last one left the hero:
            // a recall to what the others threw.
            for (const int slot : {0, 1, 2, 3, 0}) {
                const bool recall = casts % 5 == 4;
                ++casts;
                sim::Frame::Current = &match.Frame();
                sim::Character* hero = match.Hero();
                ASSERT_NE(hero, nullptr) << "the hero fell";
                if (!recall) {
                    hero->Transform2D.Position = Fixed(spot.at);
                    hero->DynamicBody.Velocity = kit::FPVector2::Zero;
                }
                for (int i = 0; i < 4; ++i)
                    sim::CharacterOps::Abilities(hero, i)->CooldownRemainingInSeconds = kit::FP::Zero;
                const glm::vec2 way = glm::normalize(Turned(spot.out, aim.slant));
                sim::InputStruct input;
                // Walking into the wall the while, as a player pressed against it would.
                input.UnnormalizedMovement_WorldCoordinates = Fixed(spot.out);
                input.Rotation_RadiansFromY = kit::FPMath::SignedAngle(kit::FPVector2::Up, Fixed(way));
                if (aim.aimed) {
                    input.UnnormalizedCastDirection_WorldCoordinates = Fixed(way);
                    input.castMagnitude = kit::FP::One;
                }
                for (int tick = 0; tick < 75; ++tick) {
                    input.isPressed[slot] = aim.aimed ? tick < 12 : tick == 0;
                    // The hero is not the one being tested for toughness: the scenarios' foes may shoot, and
                    // never fell it.
                    if (auto* health = sim::CharacterOps::GetComponent_Health(match.Hero()))
                        health->Fields.remaining = health->Fields.max;
                    match.Tick(input);
                    const std::string outside = Outside(match);
                    ASSERT_TRUE(outside.empty())
                        << outside << " after ability " << slot + 1 << (recall ? " (again)" : "") << ", " << aim.name
                        << " from " << spot.name << " at (" << spot.at.x << ", " << spot.at.y << "), " << tick
                        << " ticks on; the ground runs from (" << ground.min.x << ", " << ground.min.y << ") to ("
                        << ground.max.x << ", " << ground.max.y << ")";
                }
            }
        }
}

const Arena Arenas[] = {
    {"Quarry", "Deathmatch"},         {"Harbour", "Deathmatch"},       {"Orchard", "Deathmatch"},
    {"Walkthrough", "Singleplayer"},  {"Practice", "Singleplayer"},    {"Yard", "Singleplayer"},
    {"ClearTheYard", "Singleplayer"}, {"HoldTheLamp", "Singleplayer"}, {"ToppleTheCaptain", "Singleplayer"}};

std::vector<Case> EveryHeroOnEveryMap() {
    std::vector<Case> cases;
    for (const Arena& arena : Arenas)
        for (const sim::CharacterData* hero : hero_match::Content().AllOf<sim::CharacterData>())
            cases.push_back({arena, hero->Name()});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, Stranding, ::testing::ValuesIn(EveryHeroOnEveryMap()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.arena.map + "_" + info.param.hero;
                         });

/// Whole bot matches: whatever the bots cast at each other and wherever they chase, every hero stays on the ground.
struct Sweep {
    std::string mode;
    std::string map;
    std::string hero;
};

void PrintTo(const Sweep& sweep, std::ostream* out) {
    *out << sweep.mode << " on " << sweep.map << ", every bot playing " << sweep.hero;
}

class BotSweep : public ::testing::TestWithParam<Sweep> {};

TEST_P(BotSweep, NoHeroLeavesTheGround) {
    const bool scenario = GetParam().mode == "Singleplayer";
    HeroMatch match({GetParam().mode, GetParam().map, GetParam().hero, scenario ? 0 : 11, 7, false, true});
    const hero_match::Ground& ground = match.Arena();
    int standing = 0;
    // Two minutes of match time, or until the mode ends it.
    for (int tick = 0; tick < 2 * 60 * 60 && !match.Result().ended; ++tick) {
        match.Tick();
        sim::Frame::Current = &match.Frame();
        for (sim::Character* hero : match.Heroes()) {
            const glm::vec2 p = Flat(hero->Transform2D.Position);
            ASSERT_TRUE(ground.Holds(p)) << sim::CharacterOps::Template(hero)->Name() << " stands at (" << p.x << ", "
                                         << p.y << ") at tick " << tick << "; the ground runs from (" << ground.min.x
                                         << ", " << ground.min.y << ") to (" << ground.max.x << ", " << ground.max.y
                                         << ")";
            ++standing;
        }
    }
    std::int64_t casts = 0;
    for (const auto& [hero, uses] : match.Result().abilityUses)
        for (const std::int64_t n : uses) casts += n;
    EXPECT_GT(standing, 0) << "heroes were on the ground";
    EXPECT_GT(casts, 20) << "the bots fought";
}

/// Every mode on every arena and every scenario, each with a whole field of one hero, the heroes taking turns.
std::vector<Sweep> EveryModeOnEveryArena() {
    std::vector<std::string> heroes;
    for (const sim::CharacterData* hero : hero_match::Content().AllOf<sim::CharacterData>())
        heroes.push_back(hero->Name());
    std::vector<Sweep> sweeps;
    for (const char* map : {"Quarry", "Harbour", "Orchard"})
        for (const char* mode : {"Deathmatch", "TeamDeathmatch", "LastManStanding", "LastTeamStanding", "BombDefusal"})
            sweeps.push_back({mode, map, heroes[sweeps.size() % heroes.size()]});
    for (const char* map : {"ClearTheYard", "HoldTheLamp", "ToppleTheCaptain"})
        sweeps.push_back({"Singleplayer", map, heroes[sweeps.size() % heroes.size()]});
    return sweeps;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BotSweep, ::testing::ValuesIn(EveryModeOnEveryArena()),
                         [](const ::testing::TestParamInfo<Sweep>& info) {
                             return info.param.mode + "_" + info.param.map + "_" + info.param.hero;
                         });

} // namespace
