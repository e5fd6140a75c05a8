// The aimed dashes played against the real arena's walls: a hero standing beside a wall and dashing into it, straight
// or at a slant, never ends up inside the wall or past it.

#include "client/match/controls/touch_input.h"
#include "sim/game/characters/character.h"
#include "sim/state/frame.h"
#include "tests/content/local_hero.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using local_hero::Flat;
using local_hero::Hero;
using local_hero::PullFor;
using match_test::LocalMatch;

struct Wall {
    glm::vec2 centre;
    glm::vec2 half;
    [[nodiscard]] bool Holds(glm::vec2 p, float margin = 0) const {
        return std::abs(p.x - centre.x) < half.x + margin && std::abs(p.y - centre.y) < half.y + margin;
    }
};

/// The plain solid, upright boxes of the map that heroes meet.
std::vector<Wall> WallsOf(const kit::Map& map) {
    std::vector<Wall> walls;
    for (const auto& s : map.StaticColliders) {
        const kit::StaticCollider2D& c = s.Collider;
        // A collider with a behaviour of its own (a one-way gate) may be meant to let bodies through.
        if (!s.AssetGuid.empty() || c.IsTrigger || c.Layer != 0 || c.Shape.Type != kit::ShapeType::Box ||
            c.Rotation.RawValue != 0)
            continue;
        walls.push_back({Flat(c.Position), Flat(c.Shape.Extents)});
    }
    // The thinnest walls first: they are the ones a fast body could pass.
    std::sort(walls.begin(), walls.end(),
              [](const Wall& a, const Wall& b) { return std::min(a.half.x, a.half.y) < std::min(b.half.x, b.half.y); });
    return walls;
}

/// A spot just off a wall's face, where the hero's body touches no wall, and the way into that face.
struct Spot {
    glm::vec2 at;
    glm::vec2 inward;
};

std::vector<Spot> SpotsBeside(const std::vector<Wall>& walls, float radius) {
    std::vector<Spot> spots;
    for (const Wall& wall : walls)
        for (const glm::vec2 side : {glm::vec2{1, 0}, glm::vec2{-1, 0}, glm::vec2{0, 1}, glm::vec2{0, -1}}) {
            const glm::vec2 at = wall.centre + side * (glm::dot(glm::abs(side), wall.half) + radius + 0.2f);
            bool clear = std::abs(at.x) < 60 && std::abs(at.y) < 60;
            for (const Wall& other : walls) clear = clear && !other.Holds(at, radius + 0.1f);
            if (clear) spots.push_back({at, -side});
        }
    return spots;
}

void Finger(LocalMatch& match, engine::TouchPhase phase, glm::vec2 at) {
    match.world->GetInput().Push(engine::TouchEvent{7, phase, at});
}

glm::vec2 Turned(glm::vec2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

struct Dasher {
    std::string hero;
    std::string mode = "deathmatch";
    std::string map; ///< Empty for the mode's own arena.
};

void PrintTo(const Dasher& dasher, std::ostream* out) {
    *out << dasher.hero << " in " << dasher.mode << (dasher.map.empty() ? "" : " on " + dasher.map);
}

class DashIntoWall : public ::testing::TestWithParam<Dasher> {};

TEST_P(DashIntoWall, StopsAtTheWallAtEveryAngle) {
    client::LocalMatchOptions options;
    options.hero = GetParam().hero;
    options.mode = GetParam().mode;
    options.map = GetParam().map;
    options.phone = true;
    options.bots = 0;
    LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Frame();
    const kit::Map* map = sim::Frame::Current->Map();
    ASSERT_NE(map, nullptr);
    const std::vector<Wall> walls = WallsOf(*map);
    const float radius = Hero()->DynamicBody.Radius.AsFloat();
    std::vector<Spot> spots = SpotsBeside(walls, radius);
    ASSERT_FALSE(spots.empty());
    if (spots.size() > 6) spots.resize(6);
    const glm::vec2 button = client::TouchInput::Instance()->Buttons()[0].rectTransform.Centre();

    int reached = 0;
    for (const Spot& near : spots)
        for (const auto [slant, off] : {std::pair{0.0f, 0.0f}, {35.0f, 1.0f}, {-60.0f, 0.0f}, {0.0f, 2.5f}}) {
            const Spot spot{near.at - near.inward * off, near.inward};
            // Long enough for the dash to be ready again, then placed at the spot, standing.
            match.Frames(220);
            sim::Character* hero = Hero();
            hero->Transform2D.Position = {kit::FP::FromDouble(spot.at.x), kit::FP::FromDouble(spot.at.y)};
            hero->DynamicBody.Velocity = kit::FPVector2::Zero;
            const glm::vec2 pull = PullFor(Turned(spot.inward, slant));
            Finger(match, engine::TouchPhase::Began, button);
            match.Frame();
            Finger(match, engine::TouchPhase::Moved, button + pull * 200.0f);
            match.Frames(10);
            Finger(match, engine::TouchPhase::Ended, button + pull * 200.0f);
            for (int frame = 0; frame < 60; ++frame) {
                match.Frame();
                const glm::vec2 p = Flat(Hero()->Transform2D.Position);
                for (const Wall& wall : walls)
                    ASSERT_FALSE(wall.Holds(p))
                        << GetParam().hero << " from (" << spot.at.x << ", " << spot.at.y << ") at " << slant
                        << " degrees is inside the wall at (" << wall.centre.x << ", " << wall.centre.y << ") after "
                        << frame << " frames";
            }
            // The dash carried the hero up to the face it was aimed at.
            if (glm::dot(Flat(Hero()->Transform2D.Position) - near.at, near.inward) > -0.3f) ++reached;
        }
    EXPECT_GE(reached, static_cast<int>(spots.size()) * 3) << "the dashes reach the walls they are aimed at";
}

// The walkthrough, where a fresh profile starts, and the arena of every other aimed dash.
INSTANTIATE_TEST_SUITE_P(EveryAimedDash, DashIntoWall,
                         ::testing::Values(Dasher{"tarvick", "singleplayer", "walkthrough"},
                                           Dasher{"tarvick", "deathmatch", ""}, Dasher{"sivrel", "deathmatch", ""},
                                           Dasher{"krundle", "deathmatch", ""}, Dasher{"fennowy", "deathmatch", ""},
                                           Dasher{"pemmet", "deathmatch", ""}),
                         [](const ::testing::TestParamInfo<Dasher>& info) {
                             return info.param.hero + (info.param.map.empty() ? "" : "_" + info.param.map);
                         });

} // namespace
