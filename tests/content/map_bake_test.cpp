/*
 * Bakes small maps written as text and checks the colliders, spawns, waypoints, teleporters,
 * polygons and error places that come out. Most tests build their YAML with MapText and hand it to
 * Bake, whose result gives typed access to the map and its extra data; tests that need a log or a
 * view catalog call BakeMapFile themselves. One test fills a MapScene by hand and runs the single
 * bakers on it. Expected positions follow from the tile size of 2 and a world origin at the middle
 * of the grid.
 */
#include "content/bake/assets/bake_error.h"
#include "content/bake/maps/map_bake.h"
#include "content/bake/maps/map_geometry.h"
#include "content/bake/maps/map_scene.h"
#include "platform/kit/assets/map.h"
#include "sim/content/authored_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

/// A map file around a tile grid and extra markers.
std::string MapText(const std::string& ascii, const std::string& markers = "", const std::string& extra = "") {
    // `extra` lands among the keys of `map` and needs two spaces of indent; `markers` lands below
    // "markers:" and needs four. The line count of this header matters too: a test below expects
    // an error on an exact line.
    std::string text = "map:\n  guid: map/test\n  name: Test\n  tileSize: 2\n  waypointConnectDistance: 9\n" + extra +
                       "  tiles:\n    mapTileAssets:\n"
                       "      - {asciiChar: '#', view: t/wall, wall: true}\n"
                       "      - {asciiChar: '.', view: t/floor}\n"
                       "      - {asciiChar: 'w', view: t/floor, marker: waypoint}\n"
                       "      - {asciiChar: 'S', view: t/floor, marker: deathmatchSpawn}\n"
                       "      - {asciiChar: 'a', view: t/floor, marker: teamSpawn0}\n"
                       "  ascii: |\n";
    // Indents every row for the YAML block. A grid that ends in a newline gets no empty last row,
    // and one that doesn't still gets its last row through the npos break.
    std::size_t start = 0;
    while (start < ascii.size()) {
        const auto end = ascii.find('\n', start);
        text += "    " + ascii.substr(start, end - start) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!markers.empty()) text += "  markers:\n" + markers;
    return text;
}

// Relies on the order in which the bake returns its assets: the map at 0 and its data at 1. Should
// that order change, the reference casts throw std::bad_cast instead of reading the wrong asset.
struct Baked {
    std::unique_ptr<bake::AuthoredDocument> document;
    std::vector<bake::AuthoredAsset> assets;
    kit::Map& Map() const { return dynamic_cast<kit::Map&>(*assets.at(0).asset); }
    sim::MapExtraData& Data() const { return dynamic_cast<sim::MapExtraData&>(*assets.at(1).asset); }
};

// The document sits behind a pointer, so its address stays the same when the Baked is moved, and
// it lives as long as the assets baked from it.
Baked Bake(const std::string& text) {
    Baked baked;
    baked.document = std::make_unique<bake::AuthoredDocument>("maps/test.yaml", text);
    baked.assets = bake::BakeMapFile(*baked.document);
    return baked;
}

TEST(MapBake, MergesWallRunsIntoFewColliders) {
    // A closed room: two full rows and two side columns make four colliders, not 24.
    const auto baked = Bake(MapText("######\n#S..S#\n#....#\n######"));
    const auto& colliders = baked.Map().StaticColliders;
    ASSERT_EQ(colliders.size(), 4u);
    // The top row lies at the top of the screen, which is world +x: a box 12 wide (y) and 2 high (x).
    EXPECT_EQ(colliders[0].Collider.Shape.Type, kit::ShapeType::Box);
    // Row 0 of 4 has its centre at (4 / 2 - 0.5) * 2 = 3 along x, and the full row is centred on y
    // 0. Extents are half sizes, so 2 by 12 becomes 1 by 6.
    EXPECT_EQ(colliders[0].Collider.Position, (kit::FPVector2{kit::FP(3), kit::FP(0)}));
    EXPECT_EQ(colliders[0].Collider.Shape.Extents, (kit::FPVector2{kit::FP(1), kit::FP(6)}));
    ASSERT_EQ(baked.Data().deathmatchData.spawnPoints.size(), 2u);
    // Cell (1, 1): one tile below the top edge and one right of the left edge, centred.
    EXPECT_EQ(baked.Data().deathmatchData.spawnPoints[0], (kit::FPVector2{kit::FP(1), kit::FP(3)}));
    // One entry per collider, where -1 means that no map data belongs to it.
    EXPECT_EQ(baked.Data().staticDataIdxs, std::vector<std::int32_t>(4, -1));
    // The six set cells split into a 2 by 2 block and a run of two in the row below.
    EXPECT_EQ(bake::MergeCells({{true, true, false}, {true, true, false}, {false, true, true}}).size(), 2u);
}

TEST(MapBake, KeepsTheLayoutAndTileTableThatTheMapNames) {
    // 'x' is in no table and has no default: refused with its place. With a default it becomes the default tile.
    const std::string grid = "####\n#.x#\n####";
    // A grid character needs a table entry or a default tile, and this text has neither for 'x'.
    EXPECT_THROW(Bake(MapText(grid)), bake::BakeError);
    std::string text = MapText(grid);
    // Replacing zero characters is an insertion: the default goes in ahead of the table, under
    // `tiles`.
    text.replace(text.find("    mapTileAssets:"), 0, "    defaultTile: t/rubble\n");
    // This puts a second '.' entry ahead of the one from MapText, so the table has a duplicate to
    // decide on.
    text.replace(text.find("      - {asciiChar: '.'"), 0, "      - {asciiChar: '.', view: t/first}\n");
    const auto baked = Bake(text);
    // This map has no boxes and so no polygon assets, which is why the layout and tile table
    // follow the data directly at 2 and 3.
    const auto& layout = dynamic_cast<const sim::MapAscii&>(*baked.assets.at(2).asset);
    const auto& table = dynamic_cast<const sim::MapTileAssetList&>(*baked.assets.at(3).asset);
    // The YAML block ends in one newline, which the grid string lacks.
    EXPECT_EQ(layout.tiledMapData, grid + "\n");
    EXPECT_EQ(table.GetViewFromChar('.'), "t/first") << "the first entry of a character wins";
    EXPECT_EQ(table.GetViewFromChar('x'), "t/rubble");
    const auto& made = baked.assets.at(0).client;
    if (!made) FAIL() << "the map has no client data";
    const auto& client = *made;
    EXPECT_EQ(client.at("ascii").as_string(), layout.Guid());
    EXPECT_EQ(client.at("mapTiles").as_string(), table.Guid());
    // Each scene tile knows the character it was made for.
    const auto& tiles = client.at("scene").at("tiles").as_array();
    // Tiles are stored row by row, 3 rows of 4. Row 1, column 1 is tile 1 * 4 + 1 = 5, the '.',
    // and the 'x' beside it is tile 6.
    ASSERT_EQ(tiles.size(), 12u);
    EXPECT_EQ(tiles[5].at("view"), "t/first");
    EXPECT_EQ(tiles[6].at("view"), "t/rubble");
    EXPECT_EQ(tiles[6].at("ascii"), "x");
}

TEST(MapBakers, WriteTheirOwnFieldsFromTheMarkers) {
    const kit::FPVector2 a{kit::FP(1), kit::FP(2)};
    const kit::FPVector2 b{kit::FP(3), kit::FP(4)};
    bake::MapScene scene;
    // Team 0 has two spawns, team 2 has one and team 1 none, so the gap in the numbers is covered
    // as well.
    scene.teamSpawns = {{{a}, 0}, {{b}, 2}, {{b}, 0}};
    scene.waypoints = {{a, {1, 2}}, {b, {0}}, {b, {0}}};
    scene.teleporters = {{b, 3}};
    sim::MapExtraData data("map/data", "data");
    // Set before the bake, so that the check on SingleplayerBaker can tell a kept value from a
    // cleared one.
    data.singleplayerData.spawnPoint = a;
    bake::MapBakeLog log;
    bake::SpawnPointBaker::OnBake(scene, data, &log, "");
    // Teams 0 and 2 only: three lists, the middle one empty, the same for every team mode.
    ASSERT_EQ(data.lastTeamStandingData.spawnPoints.size(), 3u);
    // Team 0 collects both of its spawns, although team 2's stands between them in the scene.
    EXPECT_EQ(data.lastTeamStandingData.spawnPoints[0].data.size(), 2u);
    EXPECT_TRUE(data.lastTeamStandingData.spawnPoints[1].data.empty());
    EXPECT_EQ(data.bombDefusalData.spawnPoints.size(), 3u);
    EXPECT_EQ(data.teamDeathmatchData.spawnPoints[2].data.front(), b);
    // A baker logs its count even when it finds nothing: this scene has no deathmatch spawns.
    EXPECT_EQ(log.info.front(), "Baked 0 deathmatch spawn points");
    bake::SingleplayerBaker::OnBake(scene, data, &log, "");
    EXPECT_EQ(data.singleplayerData.spawnPoint, a) << "without a spawn marker the data keeps what it had";
    bake::BotBaker::OnBake(scene, data, &log, "");
    EXPECT_EQ(data.waypoints[0].nextIdxs, (std::vector<std::int32_t>{1, 2}));
    // Stands for four colliders without data. The one teleporter names collider 3, so entry 3
    // becomes 0, its index in the teleporter list, and the others stay -1.
    data.staticDataIdxs.assign(4, -1);
    bake::TeleporterBaker::OnBake(scene, data, &log, "");
    EXPECT_EQ(data.staticDataIdxs, (std::vector<std::int32_t>{-1, -1, -1, 0}));
    EXPECT_EQ(data.teleporters.front().destination, b);
    EXPECT_EQ(log.info.back(), "Baked 1 teleporters");
    // A bot without a player spawn is refused here, while the bake above, with neither, passed.
    scene.singleplayerBots.emplace_back();
    EXPECT_THROW(bake::SingleplayerBaker::OnBake(scene, data, nullptr, ""), std::invalid_argument);
    // The scene has three waypoints, so 7 points past the end of the list.
    scene.waypoints[1].next = {7};
    EXPECT_THROW(bake::BotBaker::OnBake(scene, data, nullptr, ""), std::out_of_range);
}

TEST(MapBake, LinksWaypointsInClearSightOnly) {
    // w0 and w1 see each other; a wall stands between w1 and w2; w2 and w3 are too far from w1 but see w0 around.
    const auto baked = Bake(MapText("##########\n"
                                    "#w...w...#\n"
                                    "#...#....#\n"
                                    "#w..#w...#\n"
                                    "##########"));
    // Waypoints are numbered row by row from the top left: 0 and 1 in the upper row, 2 and 3 in
    // the lower.
    const auto& waypoints = baked.Data().waypoints;
    // Neighbours along a row are 4 tiles or 8 units apart and those in a column 4 units, all under
    // the connect distance of 9. The diagonals measure about 8.9, also under 9, but run through
    // the wall in column 4, as does the line from 2 to 3. Links go both ways, and each list is in
    // rising order.
    ASSERT_EQ(waypoints.size(), 4u);
    EXPECT_EQ(waypoints[0].nextIdxs, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(waypoints[1].nextIdxs, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(waypoints[2].nextIdxs, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(waypoints[3].nextIdxs, (std::vector<std::int32_t>{1}));
}

TEST(MapBake, RefusesWaypointsThatBotsCannotReach) {
    try {
        // The wall in column 4 cuts the room in two, with one waypoint on each side and no way
        // round.
        Bake(MapText("##########\n#w..#...w#\n#...#....#\n##########"));
        // Reached when the bake throws nothing, which would otherwise pass silently.
        ADD_FAILURE() << "baked";
    } catch (const bake::BakeError& error) {
        EXPECT_NE(error.Reason().find("cannot be reached"), std::string::npos) << error.what();
        EXPECT_GT(error.Line(), 0);
    }
}

// The link runs both ways: a teleporter holds the index of its pad's collider, and staticDataIdxs
// at that index holds the teleporter's own.
TEST(MapBake, TeleportersNameTheirPadsByColliderIndex) {
    const auto baked =
        Bake(MapText("######\n#....#\n######", "    teleporters:\n"
                                               "      - {cell: [1, 1], toCell: [4, 1], behavior: furniture/pad}\n"
                                               "      - {cell: [4, 1], toCell: [1, 1], behavior: furniture/pad}\n"));
    const auto& data = baked.Data();
    ASSERT_EQ(data.teleporters.size(), 2u);
    const auto& colliders = baked.Map().StaticColliders;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto index = static_cast<std::size_t>(data.teleporters[i].staticColliderIdx);
        // An ASSERT, since a bad index would make the lines below read past the end of the list.
        ASSERT_LT(index, colliders.size());
        EXPECT_EQ(colliders[index].AssetGuid, "furniture/pad");
        EXPECT_TRUE(colliders[index].Collider.IsTrigger);
        EXPECT_EQ(data.staticDataIdxs[index], static_cast<std::int32_t>(i));
    }
    // Every collider other than the two pads, here the walls, must stay without data.
    EXPECT_EQ(std::count(data.staticDataIdxs.begin(), data.staticDataIdxs.end(), -1),
              static_cast<long>(colliders.size() - 2));
}

TEST(MapBake, ProjectsBoxesIntoPolygonsThatKeepTheirIndex) {
    // An upright box seen from above: its side faces are edge-on and dropped, top and bottom stay. Each polygon is
    // a collider of its own index, like every other collider.
    const auto baked =
        Bake(MapText("######\n#....#\n######",
                     "    boxes:\n"
                     "      - {name: block, position: [0, 0, 0], size: [2, 1, 1], asset: furniture/brush}\n"));
    const auto& colliders = baked.Map().StaticColliders;
    ASSERT_EQ(colliders.size(), 6u);    // four walls and two faces
    ASSERT_EQ(baked.assets.size(), 6u); // the map, its data, two polygons, its layout and its tile table
    for (std::size_t i = 4; i < 6; ++i) {
        EXPECT_EQ(colliders[i].Collider.Shape.Type, kit::ShapeType::Polygon);
        EXPECT_EQ(colliders[i].AssetGuid, "furniture/brush");
        // The polygons are assets 2 and 3, after the map and its data, while their colliders are 4
        // and 5, after the four walls; hence i - 2.
        const auto& polygon = dynamic_cast<kit::PolygonAsset&>(*baked.assets[i - 2].asset).Polygon;
        EXPECT_EQ(polygon.Vertices.size(), 4u);
    }
    // The map names its polygons by id once every asset's id is known.
    baked.assets[0].resolveIds([](std::string_view guid) { return guid == "map/test/polygon/0" ? 7 : 8; });
    EXPECT_EQ(colliders[4].Collider.Shape.PolygonAsset, 7);
    EXPECT_EQ(colliders[5].Collider.Shape.PolygonAsset, 8);

    // A box tilted about x shows its front and back faces as quadrilaterals with area.
    const auto faces = bake::ProjectBoxFaces({0, 0, 0}, {45, 0, 0}, {0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(bake::FaceHasArea(faces[0]));
    EXPECT_TRUE(bake::FaceHasArea(faces[3]));
    // Face 1 is still edge-on after the tilt, so its projection collapses to a line.
    EXPECT_FALSE(bake::FaceHasArea(faces[1]));
}

TEST(MapBake, RefusesMoreThan450Colliders) {
    // A checkerboard of pillars cannot merge: 21 x 22 separate pillars and the walls.
    std::string ascii = std::string(46, '#') + "\n";
    // Pillars stand where r and c are both even, 22 * 22 = 484 cells. Any rectangle over two of
    // them would also cover a floor cell, so each needs a collider of its own, and 484 alone is
    // over the limit.
    for (int r = 0; r < 44; ++r) {
        std::string row = "#";
        for (int c = 0; c < 44; ++c) row += (r % 2 == 0 && c % 2 == 0) ? '#' : '.';
        ascii += row + "#\n";
    }
    ascii += std::string(46, '#');
    try {
        Bake(MapText(ascii));
        ADD_FAILURE() << "baked";
    } catch (const bake::BakeError& error) {
        // The limit is part of the message, so a change to it has to be made here as well.
        EXPECT_NE(error.Reason().find("more than the 450"), std::string::npos) << error.what();
    }
}

// Each case breaks one rule and names the path of the node at fault, with list entries counted
// from 0.
TEST(MapBake, BadMarkersFailWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string place;
    };
    // A place is as narrow as the fault allows: a bad number points at the number itself, a
    // missing key at the entry that lacks it, and a duplicate at the second use, since the first
    // was still valid. An unknown key is refused even when its list is empty.
    const std::vector<Case> cases{
        {"unknown tile", MapText("###\n#x#\n###"), "/map/ascii"},
        {"teleporter without a behaviour",
         MapText("###\n#.#\n###", "    teleporters:\n      - {cell: [1, 1], to: [0, 0]}\n"),
         "/map/markers/teleporters/0"},
        {"unknown marker key", MapText("###\n#.#\n###", "    spawns: []\n"), "/map/markers/spawns"},
        {"bad number", MapText("###\n#.#\n###", "    waypoints:\n      - {at: [one, 2]}\n"),
         "/map/markers/waypoints/0/at/0"},
        {"two colliders with one baked data",
         MapText("###\n#.#\n###", "    colliders:\n"
                                  "      - {cell: [1, 1], shape: {Type: Circle, Radius: 1}, bakedData: m.a}\n"
                                  "      - {cell: [1, 1], shape: {Type: Circle, Radius: 1}, bakedData: m.a}\n"),
         "/map/markers/colliders/1/bakedData"},
        {"client data sharing a GUID with baked data",
         MapText("###\n#.#\n###", "    colliders:\n"
                                  "      - {cell: [1, 1], shape: {Type: Circle, Radius: 1}, bakedData: m.a}\n"
                                  "      - {cell: [1, 1], shape: {Type: Circle, Radius: 1}, clientBakedData: m.a}\n"),
         "/map/markers/colliders/1/clientBakedData"},
        {"bots without a player spawn",
         MapText("###\n#.#\n###", "    singleplayer:\n      bots:\n        - {cell: [1, 1], body: hero/a}\n"),
         "/map/markers/singleplayer"},
    };
    // A case that bakes is recorded and the loop goes on, so one run reports every case that fails
    // this way.
    for (const auto& c : cases) {
        try {
            Bake(c.text);
            ADD_FAILURE() << c.what << ": baked";
        } catch (const bake::BakeError& error) {
            EXPECT_EQ(error.Place(), c.place) << c.what << ": " << error.what();
            EXPECT_GT(error.Line(), 0) << c.what;
        }
    }
}

TEST(MapBake, APermanentLiesOnItsViewsLayerOrElseOnItsOwn) {
    const kittest::TempFolder temp;
    const auto& folder = temp.Path();
    std::filesystem::create_directories(folder / "effects");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the catalog is built on the folder.
    std::ofstream(folder / "effects/crate.json") << R"({"name": "crate", "layer": 3})";
    bake::ViewCatalog views(folder);
    // Both permanents ask for layer 5, but the first names a view whose file says 3.
    const std::string permanents = "    permanents:\n"
                                   "      - {cell: [1, 1], view: effects/crate, layer: 5}\n"
                                   "      - {cell: [2, 1], layer: 5}\n";
    bake::AuthoredDocument document("maps/test.yaml", MapText("....\n....\n", permanents));
    const auto assets = bake::BakeMapFile(document, nullptr, &views);
    const auto& placed = dynamic_cast<sim::MapExtraData&>(*assets.at(1).asset).spawnPermanents;
    ASSERT_EQ(placed.size(), 2u);
    // The view's layer takes precedence over the permanent's own; without a view, the own layer
    // counts and the view name becomes "EmptyView".
    EXPECT_EQ(placed[0].collisionLayer, 3);
    EXPECT_EQ(placed[1].collisionLayer, 5);
    EXPECT_EQ(placed[1].viewName, "EmptyView");
}

// Circles scaled by 2 or [2, 2] grow from radius 0.5 to 1, and a box scales per axis, so [0.5, 1]
// by [2, 3] gives [1, 3]. A circle scaled by [2, 1] keeps its radius of 0.5 and logs an error; the
// bake does not throw, and the permanent is still placed.
TEST(MapBake, APermanentsColliderGrowsWithItsScaleAndACircleOnlyWithAUniformOne) {
    struct Case {
        const char* scale;
        const char* collider;
        kit::Shape2D baked;
        bool error;
    };
    const auto fp = [](double value) { return kit::FP::FromDouble(value); };
    const Case cases[] = {
        {"2", "{Type: Circle, Radius: 0.5}", kit::Shape2D::Circle(fp(1)), false},
        {"[2, 2]", "{Type: Circle, Radius: 0.5}", kit::Shape2D::Circle(fp(1)), false},
        {"[2, 1]", "{Type: Circle, Radius: 0.5}", kit::Shape2D::Circle(fp(0.5)), true},
        {"[2, 3]", "{Type: Box, Extents: [0.5, 1]}", kit::Shape2D::Box({fp(1), fp(3)}), false},
    };
    for (const auto& c : cases) {
        const std::string permanents = std::string("    permanents:\n      - {cell: [1, 1], scale: ") + c.scale +
                                       ", simCollider: " + c.collider + "}\n";
        bake::AuthoredDocument document("maps/test.yaml", MapText("....\n....\n", permanents));
        bake::MapBakeLog log;
        const auto assets = bake::BakeMapFile(document, &log);
        const auto& placed = dynamic_cast<sim::MapExtraData&>(*assets.at(1).asset).spawnPermanents;
        ASSERT_EQ(placed.size(), 1u) << c.scale;
        // Type, radius and extents are compared one by one, so a failure shows which of them
        // differs.
        EXPECT_EQ(placed[0].collider.Type, c.baked.Type) << c.scale;
        EXPECT_EQ(placed[0].collider.Radius, c.baked.Radius) << c.scale;
        EXPECT_EQ(placed[0].collider.Extents, c.baked.Extents) << c.scale;
        // Cases without an error must leave the error log empty, and they skip the message checks
        // below.
        if (!c.error) {
            EXPECT_TRUE(log.errors.empty()) << c.scale;
            continue;
        }
        ASSERT_EQ(log.errors.size(), 1u) << c.scale;
        EXPECT_EQ(log.errors.front(), "maps/test.yaml:18: /map/markers/permanents/0: Circle colliders don't support "
                                      "nonuniform scaling");
        EXPECT_TRUE(log.warnings.empty());
    }
}

} // namespace
