/*
 * Checks how a map tile turns inside its cell and how a view is repeated over a rectangle. The
 * handle tests build a small object hierarchy, turn the tile through a handle below its root, and
 * read the result from the root's transform. The tiler tests pass in their own factory and random
 * source, so the number, place, stretch and turn of the copies are fixed.
 */
#include "client/match/arena/map_tiles.h"
#include "platform/engine/scene/transform.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
}

TEST(TileHandle, RoundsItsYawToQuarterTurnsHalvesToEven) {
    // Halves show the tie rule: 45 / 90 = 0.5 goes down to 0, 135 / 90 = 1.5 up to 2, and 225 / 90
    // = 2.5 down to 2. The count then wraps into 0 to 3: 359.9 rounds to four turns and gives 0,
    // and -90 gives 3.
    for (auto [yaw, turns] : {std::pair{0.0f, 0},
                              {45.0f, 0},
                              {46.0f, 1},
                              {135.0f, 2},
                              {225.0f, 2},
                              {269.0f, 3},
                              {359.9f, 0},
                              {-90.0f, 3},
                              {450.0f, 1}})
        EXPECT_EQ(client::TileHandle::QuarterTurns(yaw), turns) << yaw;
}

/// A tile under "Generated" whose handle sits on a child of its root.
struct GeneratedTile {
    // Must stay the first member: members are initialised in order, and each object below is
    // created in this world under the one before it.
    engine::World world;
    engine::Object& generated = world.CreateObject(client::GeneratedTilesName);
    engine::Object& root = world.CreateObject("tile", &generated);
    engine::Object& part = world.CreateObject("part", &root);
    client::TileHandle& handle = part.AddComponent<client::TileHandle>();
};

TEST(TileHandle, TurnsItsTileRootAndKeepsItInItsCell) {
    GeneratedTile tile;
    EXPECT_EQ(&tile.handle.GetTileRoot(), &tile.root);
    tile.root.local.position = {4, 0, 6};
    tile.handle.SetRotation(3);
    EXPECT_EQ(tile.handle.GetRotation(), 3);
    // Three quarter turns swing a 2-metre cell to the negative x side of its root, so the root
    // moves 2 along x to cover the same ground.
    ExpectNear(tile.root.local.position, {6, 0, 6});
    // From three quarter turns to one: back by (2, 0, 0) and unturned, then turned and moved by (0, 0, 2).
    tile.handle.SetRotation(1);
    EXPECT_EQ(tile.handle.GetRotation(), 1);
    ExpectNear(tile.root.local.position, {4, 0, 8});
    // A point of the tile's cell comes back to where it was: the cell corner (1, 0, 1) from the root stays put.
    ExpectNear(glm::vec3(tile.root.WorldMatrix() * glm::vec4(1, 0, 1, 1)), {5, 0, 7});
    tile.handle.ClearRotation();
    ExpectNear(tile.root.local.position, {4, 0, 6});
    EXPECT_EQ(tile.handle.GetRotation(), 0);
    // Unlike a yaw, a rotation is not wrapped: four quarter turns are refused, not taken as 0.
    EXPECT_THROW(tile.handle.SetRotation(4), std::out_of_range);
}

TEST(TileHandle, WithoutGeneratedTheTopOfTheHierarchyIsTheRoot) {
    engine::World world;
    engine::Object& top = world.CreateObject("top");
    auto& handle = world.CreateObject("tile", &top).AddComponent<client::TileHandle>();
    EXPECT_EQ(&handle.GetTileRoot(), &top);
}

TEST(ViewTiler, CoversItsAreaWithWholeCopies) {
    engine::World world;
    engine::Object& patch = world.CreateObject("patch");
    auto& tiler = patch.AddComponent<client::ViewTiler>();
    tiler.view = "grass";
    const auto make = [&](const std::string& view, engine::Object& parent) {
        return &world.CreateObject(view, &parent);
    };
    // 3 x 4 metres of 2-metre copies: two by two copies stretched to 1.5 x 2.
    EXPECT_EQ(tiler.Tile({3, 4}, make, [](int, int) { return 0.0f; }), 4);
    const auto copies = patch.Children();
    ASSERT_EQ(copies.size(), 4u);
    ExpectNear(copies[0]->local.position, {-0.75f, 0, -1});
    // The first and last copies are opposite corners of the grid, so with the stretch they fix the
    // whole layout, centred on the patch.
    ExpectNear(copies[3]->local.position, {0.75f, 0, 1});
    ExpectNear(copies[0]->local.scale, {0.75f, 1, 1});
    // Turned at random: square copies by quarter turns, stretched ones by half turns.
    engine::Object& square = world.CreateObject("square");
    auto& squareTiler = square.AddComponent<client::ViewTiler>();
    squareTiler.view = "grass";
    squareTiler.randomizeRotation = true;
    EXPECT_EQ(squareTiler.Tile({2, 2}, make, [](int, int) { return 0.3f; }), 1);
    EXPECT_NEAR(engine::EulerDegreesOf(square.Child(0).local.rotation).y, 90, 1e-3f);
    engine::Object& long_ = world.CreateObject("long");
    auto& longTiler = long_.AddComponent<client::ViewTiler>();
    longTiler.view = "grass";
    longTiler.randomizeRotation = true;
    EXPECT_EQ(longTiler.Tile({2, 3}, make, [](int, int) { return 0.3f; }), 2);
    // A half turn may read back as 180 or -180 degrees, hence the absolute value.
    EXPECT_NEAR(std::abs(engine::EulerDegreesOf(long_.Child(0).local.rotation).y), 180, 1e-3f);
    // The tiler already has two copies from the call above; the 0 expected here counts what this
    // call makes.
    EXPECT_EQ(longTiler.Tile(
                  {2, 2}, [](const std::string&, engine::Object&) { return nullptr; }, [](int, int) { return 0.0f; }),
              0)
        << "a view that cannot be made makes nothing";
}

} // namespace
