/*
 * Builds arena looks from baked maps and from small hand-made ones, then measures their geometry
 * instead of comparing pictures. Each test starts by loading the baked content, which the theme
 * art and the client data come from. HeightField turns one named group of the look into a table of
 * world-space triangles, and the tests ask it what stands over a ground point and compare that
 * with the map's colliders. Draws and Triangles count what a group costs, so merging and tiling
 * can be checked by number.
 */
#include "client/assets/asset_base.h"
#include "client/assets/asset_db.h"
#include "client/match/arena/arena_look.h"
#include "client/modes/arena/practice_arena.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/world.h"
#include "sim/content/baked_content.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Throws where a test would assert, because the fatal gtest assertions only compile in functions
// returning void. The exception fails the calling test.
client::PracticeArena LoadBaked() {
    auto arena = client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
    return std::move(*arena);
}

// Hands out a reference, so the result may be used only while the asset database still holds the
// map's container.
const boost::json::object& ClientOf(const kit::Map& map) {
    const client::AssetBase* container = client::AssetDB::FindAsset(std::string_view(map.Guid()));
    if (container == nullptr) throw std::runtime_error("no client data for " + map.Guid());
    return container->ClientJson();
}

/// The highest point that the merged meshes of `group` draw straight above the ground point (x, z), or none.
class HeightField {
public:
    // Takes a snapshot: corners are moved to world space once, and later changes to the group are
    // not seen. Each triangle is stored in every metre cell that its bounds touch, so a query
    // needs to read only one cell.
    explicit HeightField(const engine::Object& group) {
        for (const engine::MeshRenderer* renderer : group.GetComponentsInChildren<engine::MeshRenderer>()) {
            // Renderers that are off, destroyed or without data put nothing on screen and must not
            // count as height.
            if (!renderer->IsEnabled() || renderer->GetObject().IsDestroyed() || renderer->Data() == nullptr) continue;
            const glm::mat4 toWorld = renderer->GetObject().WorldMatrix();
            const engine::MeshData& data = *renderer->Data();
            // Writing the bound as `i + 2 < size` keeps an empty index list from wrapping below
            // zero and leaves out an incomplete last triple.
            for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
                Triangle triangle;
                for (int corner = 0; corner < 3; ++corner)
                    triangle.corners[static_cast<std::size_t>(corner)] = glm::vec3(
                        toWorld *
                        glm::vec4(data.vertices[data.indices[i + static_cast<std::size_t>(corner)]].position, 1));
                // The cells come from the bounding box, not the exact outline. Bounds from (0.2,
                // 0.5) to (2.4, 1.5) fill x cells 0 to 2 and z cells 0 to 1, six in all, even
                // where the triangle misses a corner cell. HeightAt sorts out those cases later.
                const auto low =
                    Bucket(glm::min(glm::min(triangle.corners[0], triangle.corners[1]), triangle.corners[2]));
                const auto high =
                    Bucket(glm::max(glm::max(triangle.corners[0], triangle.corners[1]), triangle.corners[2]));
                for (int x = low.first; x <= high.first; ++x)
                    for (int z = low.second; z <= high.second; ++z) buckets_[{x, z}].push_back(triangle);
            }
        }
    }

    // The point's y is the world's z. Among the triangles of the point's cell, only those that
    // cover the point exactly give a height, and the highest wins; none means that nothing is
    // drawn there.
    [[nodiscard]] std::optional<float> At(glm::vec2 point) const {
        const auto found = buckets_.find(Bucket({point.x, 0, point.y}));
        if (found == buckets_.end()) return std::nullopt;
        std::optional<float> top;
        for (const Triangle& triangle : found->second) {
            const auto height = triangle.HeightAt(point);
            if (height && (!top || *height > *top)) top = height;
        }
        return top;
    }

    /// The highest point drawn in the square metre around `point`, or none.
    [[nodiscard]] std::optional<float> TopNear(glm::vec2 point) const {
        // The metre is the fixed grid cell that holds the point, not one centred on it: x = 1.9
        // looks at 1 to 2. Corners count wherever they lie, so a long triangle that merely touches
        // the cell can raise the answer with a corner outside it.
        const auto found = buckets_.find(Bucket({point.x, 0, point.y}));
        if (found == buckets_.end()) return std::nullopt;
        std::optional<float> top;
        for (const Triangle& triangle : found->second)
            for (const glm::vec3& corner : triangle.corners)
                if (!top || corner.y > *top) top = corner.y;
        return top;
    }

private:
    struct Triangle {
        std::array<glm::vec3, 3> corners;
        // Weighs the corner heights by the point's barycentric coordinates on the ground plane.
        // With ground corners (0,0), (2,0), (0,2) and heights 0, 4, 0, the point (0.5, 0.5) has
        // area 4, u 0.5, v 0.25 and w 0.25, which gives a height of 1. Dividing by the signed area
        // makes either winding work.
        [[nodiscard]] std::optional<float> HeightAt(glm::vec2 p) const {
            const glm::vec2 a{corners[0].x, corners[0].z};
            const glm::vec2 b{corners[1].x, corners[1].z};
            const glm::vec2 c{corners[2].x, corners[2].z};
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            // An upright triangle has no area seen from above, and dividing by it would give
            // meaningless weights. A wall is therefore measured by its top, not its sides.
            if (std::abs(area) < 1e-6f) return std::nullopt;
            const float u = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
            const float v = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
            const float w = 1 - u - v;
            // A weight of exactly zero passes, so a point on a shared edge belongs to both
            // triangles and no gap opens along the seam.
            if (u < 0 || v < 0 || w < 0) return std::nullopt;
            return u * corners[0].y + v * corners[1].y + w * corners[2].y;
        }
    };
    // Floors instead of casting, because a cast rounds towards zero and would put -0.5 and 0.5 in
    // the same cell. Here they fall in cells -1 and 0.
    static std::pair<int, int> Bucket(glm::vec3 at) {
        return {static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.z))};
    }
    std::map<std::pair<int, int>, std::vector<Triangle>> buckets_;
};

/// Whether `point` lies in the collider, or with a `margin` above 0, that far inside its edge.
bool Inside(const kit::Map::StaticCollider& collider, glm::vec2 point, float margin = 0) {
    // Colliders are flat: their Y is the world's z. Box extents are half sizes along the axes, so
    // an extent of 1 with a margin of 0.25 accepts points up to 0.75 from the centre. Shapes other
    // than circles and boxes contain nothing.
    const auto& shape = collider.Collider.Shape;
    const glm::vec2 centre{collider.Collider.Position.X.AsFloat(), collider.Collider.Position.Y.AsFloat()};
    if (shape.Type == kit::ShapeType::Circle) return glm::length(point - centre) <= shape.Radius.AsFloat() - margin;
    if (shape.Type != kit::ShapeType::Box) return false;
    const glm::vec2 d = glm::abs(point - centre);
    return d.x <= shape.Extents.X.AsFloat() - margin && d.y <= shape.Extents.Y.AsFloat() - margin;
}

/// Every tile centre of the map's grid.
std::vector<glm::vec2> TileCentres(const boost::json::object& client) {
    std::vector<glm::vec2> centres;
    // The `at` lookups throw on a missing key, so a map without a scene or tiles fails the test
    // instead of passing with no centres.
    for (const auto& tile : client.at("scene").at("tiles").as_array()) {
        const auto& at = tile.at("position").as_array();
        centres.emplace_back(at[0].to_number<double>(), at[1].to_number<double>());
    }
    return centres;
}

// Throws when the group is missing, since a reference has no null to return.
const engine::Object& Group(const engine::Object& arena, const char* name) {
    const engine::Object* group = arena.Find(name);
    if (group == nullptr) throw std::runtime_error(std::string("the arena has no ") + name);
    return *group;
}

// Counts one draw for each live mesh renderer and each live particle emitter below `root`,
// whatever their size.
int Draws(const engine::Object& root) {
    int draws = 0;
    for (const auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->IsEnabled() && !renderer->GetObject().IsDestroyed()) ++draws;
    for (const auto* emitter : root.GetComponentsInChildren<engine::ParticleEmitter>())
        if (emitter->IsEnabled() && !emitter->GetObject().IsDestroyed()) ++draws;
    return draws;
}

const char* const BakedMaps[] = {"Quarry", "Harbour",      "Orchard",     "Walkthrough",     "Practice",
                                 "Yard",   "ClearTheYard", "HoldTheLamp", "ToppleTheCaptain"};

// Decides from the colliders alone whether a tile centre is wall, brush or open ground, then holds
// the drawn height to that. Walls must rise above 0.6 and open ground must stay below 0.2, so
// anything in between fails for both.
TEST(ArenaLook, WhatBlocksStandsUpAndWhatIsOpenLiesFlatOnEveryMap) {
    const client::PracticeArena arena = LoadBaked();
    for (const char* name : BakedMaps) {
        SCOPED_TRACE(name);
        const auto map = arena.FindMap(name);
        ASSERT_NE(map, nullptr);
        const auto& client = ClientOf(*map);
        EXPECT_FALSE(client::ArenaTheme(client).empty());
        engine::World world;
        const engine::Object& look =
            client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, *map, client, client::ArenaMarkings{});
        const HeightField ground(Group(look, "Static"));
        const HeightField grass(Group(look, "Brushes"));
        int walls = 0;
        for (const glm::vec2 centre : TileCentres(client)) {
            bool solid = false;
            bool brush = false;
            for (const auto& collider : map->StaticColliders) {
                // Only solid colliders without an asset count as walls. Furniture names an asset
                // and is drawn in a group of its own, so the ground below it must still lie flat.
                // The margin for brush leaves out tiles whose centre only just touches its edge.
                solid |= Inside(collider, centre) && !collider.Collider.IsTrigger && collider.AssetGuid.empty();
                brush |= Inside(collider, centre, 0.25f) && collider.AssetGuid == "furniture/brush";
            }
            const auto height = ground.At(centre);
            ASSERT_TRUE(height) << "no ground at " << centre.x << ", " << centre.y;
            walls += solid ? 1 : 0;
            if (solid)
                EXPECT_GT(height.value_or(0.0f), 0.6f) << "a wall lies flat at " << centre.x << ", " << centre.y;
            else
                EXPECT_LT(height.value_or(1.0f), 0.2f) << "open ground stands up at " << centre.x << ", " << centre.y;
            // Brush is judged by the highest corner in the cell, because At would need a triangle
            // exactly over the centre.
            if (brush)
                EXPECT_GT(grass.TopNear(centre).value_or(0), 0.4f) << "bare brush at " << centre.x << ", " << centre.y;
        }
        // Without at least one wall tile the wall check above would pass without having tested
        // anything.
        EXPECT_GT(walls, 0);
        // The land outside goes on past the walls.
        EXPECT_TRUE(ground.At(TileCentres(client).front() - glm::vec2(8, 8)));
    }
}

TEST(ArenaLook, FurnitureStandsOnItsColliderAndTheWholeArenaIsAFewDraws) {
    const client::PracticeArena arena = LoadBaked();
    for (const char* name : {"Quarry", "Harbour", "Orchard"}) {
        SCOPED_TRACE(name);
        const auto map = arena.FindMap(name);
        ASSERT_NE(map, nullptr);
        engine::World world;
        const engine::Object& look =
            client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, *map, ClientOf(*map), client::ArenaMarkings{});
        const engine::Object& furniture = Group(look, "Furniture");
        int expected = 0;
        for (const auto& collider : map->StaticColliders) {
            const std::string& asset = collider.AssetGuid;
            // Brush has its own group, so it is not expected among the furniture.
            if (!asset.starts_with("furniture/") || asset == "furniture/brush") continue;
            ++expected;
            const glm::vec3 at{collider.Collider.Position.X.AsFloat(), 0, collider.Collider.Position.Y.AsFloat()};
            bool placed = false;
            // A piece carries its asset's name and has one child, which stands at the collider's
            // centre at height 0. Several pieces may share a name, so the position decides which
            // one belongs to this collider.
            for (const engine::Object* piece : furniture.Children())
                placed |= piece->Name() == asset && piece->ChildCount() == 1 &&
                          glm::length(piece->Child(0).Position() - at) < 0.01f;
            EXPECT_TRUE(placed) << asset << " at " << at.x << ", " << at.z;
        }
        EXPECT_GT(expected, 5);
        int pieces = 0;
        // Children named "Merged ..." are not pieces of their own. With them left out, the equal
        // count rules out extra pieces, which the search above cannot notice.
        for (const engine::Object* child : furniture.Children()) pieces += child->Name().starts_with("Merged ") ? 0 : 1;
        EXPECT_EQ(pieces, expected);
        // What moves keeps moving: every animator of the furniture is live.
        for (const auto* animator : furniture.GetComponentsInChildren<engine::Animator>(true))
            EXPECT_TRUE(animator->GetObject().ActiveInHierarchy()) << animator->GetObject().Path();
        // These limits guard the merging: a look that drew its tiles one by one would go far past
        // them.
        EXPECT_LE(Draws(Group(look, "Static")) + Draws(Group(look, "Brushes")), 12);
        EXPECT_LE(Draws(look), 80);
    }
}

TEST(ArenaLook, EachModeMarksItsOwnSpawnsAndOnlyTheBombModeItsSites) {
    const client::PracticeArena arena = LoadBaked();
    const sim::BakedContent& content = *client::AssetDB::Content();
    const auto* data = arena.registry->FindByGuid<sim::MapExtraData>(arena.FindMap("Quarry")->UserAssetGuid);
    ASSERT_NE(data, nullptr);

    // Free-for-all play gets one pad for each spawn point and leaves the bomb sites unmarked.
    const auto free = client::ArenaMarkings::For(content.AllOf<sim::Deathmatch>().front(), *data);
    EXPECT_EQ(free.pads.size(), data->deathmatchData.spawnPoints.size());
    EXPECT_FALSE(free.bombSites);

    const auto teams = client::ArenaMarkings::For(content.AllOf<sim::TeamDeathmatch>().front(), *data);
    ASSERT_EQ(data->teamDeathmatchData.spawnPoints.size(), 2u);
    // The pads of both teams share one list, so its length is the sum of the two. The first and
    // last pad stand for the two teams when the colours are compared.
    const std::size_t first = data->teamDeathmatchData.spawnPoints[0].data.size();
    ASSERT_EQ(teams.pads.size(), first + data->teamDeathmatchData.spawnPoints[1].data.size());
    EXPECT_NE(teams.pads.front().colour, teams.pads.back().colour);
    EXPECT_NE(teams.pads.front().colour, glm::vec4(1.0f));

    const auto bomb = client::ArenaMarkings::For(content.AllOf<sim::BombDefusal>().front(), *data);
    EXPECT_TRUE(bomb.bombSites);
    EXPECT_FALSE(bomb.pads.empty());

    EXPECT_TRUE(client::ArenaMarkings::For(nullptr, *data).pads.empty());

    // Bomb sites are drawn only when marked.
    const auto map = arena.FindMap("Quarry");
    // Both looks are built in one world, so the draws are counted below each returned root and not
    // over the whole world.
    engine::World world;
    const engine::Object& plain = client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, *map, ClientOf(*map), free);
    const engine::Object& marked = client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, *map, ClientOf(*map), bomb);
    EXPECT_GT(Draws(Group(marked, "Static")), Draws(Group(plain, "Static")));
}

// Every three indices make one triangle, so the indices are summed first and divided once at the
// end.
int Triangles(const engine::Object& root) {
    std::size_t indices = 0;
    for (const auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->IsEnabled() && !renderer->GetObject().IsDestroyed() && renderer->Data() != nullptr)
            indices += renderer->Data()->indices.size();
    return static_cast<int>(indices / 3);
}

TEST(ArenaLook, AWallRunThatNoTileDrawsIsLaidWithWholeWallTiles) {
    const client::PracticeArena arena = LoadBaked();
    const auto client = boost::json::parse(R"({"theme": "quarry", "scene": {"tileSize": 2, "tiles": [
            {"view": "quarry/floor", "position": [1, 1]}]}})")
                            .as_object();
    // The triangles that a solid run of `length` metres, two wide, adds to the arena's drawing.
    auto added = [&](float length) {
        // A length of 0 leaves the map without colliders and gives the baseline. The wall is
        // centred at x = 30, well away from the single floor tile, and the box takes half the
        // length as its extent.
        kit::Map map;
        if (length > 0) {
            kit::Map::StaticCollider wall;
            wall.Name = "outer wall";
            wall.Collider.Position = {kit::FP(30), kit::FP(1)};
            wall.Collider.Shape = kit::Shape2D::Box({kit::FP::FromDouble(length / 2), kit::FP(1)});
            map.StaticColliders = {wall};
        }
        engine::World world;
        const engine::Object& look = client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, map, client, {});
        const HeightField ground(Group(look, "Static"));
        if (length > 0) {
            // Probes half a metre inside the far end: a run of 20 is checked at x = 39.5, where a
            // wall laid too short would leave no height.
            EXPECT_GT(ground.At({30 + length / 2 - 0.5f, 1}).value_or(0), 0.6f) << "the run stands up to its end";
        }
        return Triangles(Group(look, "Static"));
    };
    // Subtracting the arena without a wall leaves only the triangles that the run itself adds.
    const int none = added(0);
    const int one = added(2) - none;
    const int ten = added(20) - none;
    ASSERT_GT(one, 0);
    // Ten tiles' worth of dressed top, not one tile drawn out ten times as long.
    EXPECT_GE(ten, 9 * one);
}

TEST(ArenaLook, TheLandOutsideLiesAroundTheGridAndNeverUnderIt) {
    const client::PracticeArena arena = LoadBaked();
    // A floor of ten by ten tiles whose centres sit at odd metres, as the bake lays them, in the theme whose land
    // outside has posts that would stand up through the floor.
    boost::json::array tiles;
    // Ten centres from -9 to 9 in steps of 2 make a floor that reaches from -10 to 10 on both
    // axes.
    for (int x = -9; x <= 9; x += 2)
        for (int y = -9; y <= 9; y += 2) tiles.push_back({{"view", "harbour/floor"}, {"position", {x, y}}});
    const boost::json::object client{{"theme", "harbour"}, {"scene", {{"tileSize", 2}, {"tiles", tiles}}}};
    engine::World world;
    const engine::Object& look = client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, kit::Map{}, client, {});
    const HeightField ground(Group(look, "Static"));
    // Starting at -9.5 puts one sample in the middle of each metre cell, 20 by 20, so TopNear sees
    // the whole floor. A cell with nothing drawn falls back to 1 and fails.
    for (float x = -9.5f; x <= 9.5f; x += 1)
        for (float y = -9.5f; y <= 9.5f; y += 1)
            EXPECT_LT(ground.TopNear({x, y}).value_or(1), 0.3f)
                << "something stands on the floor at " << x << ", " << y;
    // Right past the floor's edge the land outside begins, lower than the floor.
    EXPECT_LT(ground.At({11, 0}).value_or(1), -0.1f);
}

TEST(ArenaLook, TilesOfNoKnownFormAreSkippedAndTheRestIsBuilt) {
    const client::PracticeArena arena = LoadBaked();
    // One good floor tile stands among entries that must be skipped: views that are paths, a
    // missing, far-off or non-numeric position, a view that is a number, an entry that is not an
    // object, and a form that does not exist.
    const auto client = boost::json::parse(R"({"theme": "quarry", "scene": {"tileSize": 2, "tiles": [
        {"view": "quarry/floor", "position": [1, 1]},
        {"view": "../../../etc/passwd", "position": [3, 1]},
        {"view": "quarry/../quarry/wall", "position": [5, 1]},
        {"view": "quarry/wall"},
        {"view": "quarry/wall", "position": [1e9, 1]},
        {"view": "quarry/wall", "position": ["a", 1]},
        {"view": 7, "position": [7, 1]},
        "quarry/wall",
        {"view": "quarry/nothing", "position": [9, 1]}]}})")
                            .as_object();
    engine::World world;
    const engine::Object& look = client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, *arena.map, client, {});
    const HeightField ground(Group(look, "Static"));
    // The fallback of 1 makes a missing floor fail. The next check falls back to -1 instead,
    // because a skipped tile may leave either nothing or flat land.
    EXPECT_LT(ground.At({1, 1}).value_or(1), 0.2f);
    for (const float x : {3.0f, 5.0f, 7.0f, 9.0f}) EXPECT_LT(ground.At({x, 1}).value_or(-1), 0.2f) << x;

    auto themeless = client;
    // A bad theme cannot be skipped like a bad tile, so the whole build is refused.
    themeless["theme"] = "../up";
    EXPECT_THROW(client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, *arena.map, themeless, {}),
                 std::invalid_argument);
}

TEST(ArenaLook, AMapWithoutTilesIsRefusedAndAMapWithoutSceneKeepsItsBlocks) {
    const client::PracticeArena arena = LoadBaked();
    engine::World world;
    EXPECT_THROW(client::BuildArenaLook(world, SKIRLANE_BAKED_CONTENT, *arena.map, boost::json::object{}, {}),
                 std::invalid_argument);
    // Empties the asset database so that no client data can describe the map and only its collider
    // is left to build from. Nothing after this may look up baked content.
    client::AssetDB::Dispose();
    kit::Map bare;
    kit::Map::StaticCollider wall;
    wall.Name = "wall";
    wall.Collider.Shape = kit::Shape2D::Box({kit::FP(10), kit::FP(1)});
    bare.StaticColliders = {wall};
    client::BuildMatchScenery(world, bare, nullptr);
    const engine::Object* look = world.Find("Arena");
    ASSERT_NE(look, nullptr);
    EXPECT_NE(look->Find("Walls"), nullptr);
}

} // namespace
