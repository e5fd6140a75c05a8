#pragma once

#include "content/bake/maps/map_bake.h"
#include "content/bake/maps/map_geometry.h"
#include "content/bake/maps/map_reader.h"
#include "content/bake/maps/map_scene.h"
#include "platform/kit/assets/map.h"
#include "sim/content/authored_data.h"
#include "sim/game/rules/game_rules_data.h"

#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// The baking of one map file, in the map bake's own files by concept: the tile grid and its walls, the markers,
/// the static colliders, the waypoint links, and the map data with the client's scene.
namespace bake {

/// The most static colliders a map may have: the frame keeps one behaviour slot for each.
inline constexpr std::size_t MostStaticColliders = 450;

/// A static collider in the making, with the place that made it for errors.
struct PlannedCollider {
    kit::Map::StaticCollider collider;
    /// The settings of a scene collider, which learn the collider's index when it is appended.
    StaticColliderSettings settings;
    std::vector<Point2> outline; ///< Ground outline for line of sight; empty for triggers.
};

struct SceneTile {
    std::string view;
    Point2 at;
    char ascii = 0;
};
struct PlannedWaypoint {
    Point2 at;
    std::vector<std::int32_t> next;
};
struct PlannedTeleporter {
    Point2 at;
    Point2 to;
    double radius = 0.8;
    std::string behavior;
    std::string name;
};

/// Bakes one map file into its assets.
class MapBaker {
    enum class Marker { DeathmatchSpawn, TeamSpawn0, TeamSpawn1, Waypoint, DeathCircle, PlayerSpawn };
    struct Tile {
        std::string view;
        bool wall = false;
        std::vector<Marker> markers;
    };

public:
    MapBaker(const AuthoredDocument& document, MapBakeLog* log, ViewCatalog* views)
        : document_(document), read_(document), log_(log), views_(views) {}

    std::vector<AuthoredAsset> Bake();

private:
    std::string RequireText(const boost::json::object& object, std::string_view key);

    AuthoredAsset Made(std::shared_ptr<kit::Asset> asset, std::string place);

    void ReadTiles(const boost::json::object& root);

    Marker MarkerKind(const std::string& text, const std::string& place);

    void ReadGrid(const boost::json::object& root);

    /// The ground point of a grid position: the screen's up is world +x and its right world -y, and the grid is
    /// centred on the origin. (column, row) = (0, 0) is the top-left corner of the top-left cell.
    Point2 Corner(double column, double row) const;
    /// The centre of a cell; fractions place between cells.
    Point2 Cell(double column, double row) const { return Corner(column + 0.5, row + 0.5); }

    static kit::FP Fixed(double value) { return kit::FP::FromDouble(value); }
    static kit::FPVector2 Fixed(Point2 p) { return {Fixed(p.x), Fixed(p.y)}; }

    void Place(Marker marker, Point2 at);

    void TeamSpawn(std::size_t team, Point2 at);

    /// A position given as `cell: [column, row]` (grid units, fractions allowed) or `at: [x, y]` (world units).
    Point2 Position(const boost::json::object& entry, const std::string& place, std::string_view cellKey = "cell",
                    std::string_view atKey = "at");

    /// A 2D rotation in radians from a yaw in degrees: minus the yaw.
    static kit::FP Rotation(double yawDegrees) { return Fixed(-yawDegrees * std::numbers::pi / 180); }

    double Yaw(const boost::json::object& entry, const std::string& place);

    std::vector<sim::BehaviorTemplateLink> Links(const boost::json::object& entry, std::string_view key,
                                                 const std::string& place);

    void ReadMarkers(const boost::json::object& markers);

    template <class Visit>
    void ForEach(const boost::json::object& markers, std::string_view key, Visit visit);

    kit::Shape2D Shape(const Json& value, const std::string& place, std::array<double, 2> scale = {1, 1});

    /// The ground outline of a shape placed at `at`, turned by `rotation` radians, for line of sight.
    static std::vector<Point2> Outline(const kit::Shape2D& shape, Point2 at, double rotation);

    void ReadPermanent(const boost::json::object& entry, const std::string& place);

    kit::PhysicsMaterial Material(const boost::json::object& entry, const std::string& place);

    void ReadCollider(const boost::json::object& entry, const std::string& place);

    /// The baked data `guid` of class T of the collider named `collider`, made here; its index is set when the
    /// collider is appended. Fails (at `place` + "/" + `key`) for an invalid GUID or one that another collider's
    /// baked data of the map already uses.
    template <class T>
    std::shared_ptr<T> BakedData(const std::string& guid, const std::string& collider, const std::string& place,
                                 std::string_view key);

    void ReadBox(const boost::json::object& entry, const std::string& place);

    void ReadSingleplayer(const boost::json::object& single);

    void BakeColliders();

    /// Appends the collider to the map, its material, asset and trigger flag from its settings; answers its index.
    std::int32_t Append(PlannedCollider planned);

    /// Runs the projected-box baker; the solid polygons block lines of sight like walls.
    void BakeProjectedBoxes();

    void LinkWaypoints();

    bool ClearLine(Point2 a, Point2 b) const;

    /// Runs the map's bakers over its markers, the teleporters last: they need a slot of `staticDataIdxs` for every
    /// static collider, the projected polygons included.
    void FinishData();

    std::optional<boost::json::object> ClientData(const boost::json::object& root);

    const AuthoredDocument& document_;
    MapReader read_;
    MapBakeLog* log_;
    ViewCatalog* views_;
    std::string guid_;
    double tileSize_ = 2;
    double connectDistance_ = 12;
    double clearance_ = 0.5;
    std::shared_ptr<kit::Map> map_;
    std::shared_ptr<sim::MapExtraData> data_;
    std::shared_ptr<sim::MapAscii> layout_;
    std::shared_ptr<sim::MapTileAssetList> tileList_;
    std::map<char, Tile> tiles_;
    std::string defaultTile_;
    std::set<char> warnedTiles_;
    std::vector<std::string> rows_;
    std::size_t columns_ = 0;
    std::vector<SceneTile> scene_;
    std::vector<PlannedCollider> walls_;
    std::vector<PlannedCollider> others_;
    std::vector<PlannedTeleporter> teleporters_;
    std::vector<std::string> boxPlaces_; ///< The file place of each projected box, for errors.
    std::vector<std::shared_ptr<kit::PolygonAsset>> polygons_;
    /// The baked data of the colliders that name some, for the simulation and for the client, with the file place
    /// of each.
    std::vector<std::pair<std::shared_ptr<kit::Asset>, std::string>> bakedData_;
    /// (collider index, polygon index) of the projected polygons; their ids are known once all content is.
    std::vector<std::pair<std::size_t, std::size_t>> polygonColliders_;
    std::vector<PlannedWaypoint> waypoints_;
    std::vector<std::vector<Point2>> blockers_;
    std::optional<std::pair<Point2, double>> playerSpawn_;
    MapScene markers_;
};

} // namespace bake
