#include "content/bake/maps/map_bake.h"

#include "content/bake/assets/view_catalog.h"
#include "content/bake/maps/map_geometry.h"
#include "content/bake/maps/map_scene.h"
#include "platform/kit/assets/map.h"
#include "platform/kit/log.h"
#include "sim/content/asset_classes.h"
#include "sim/content/authored_data.h"
#include "sim/content/baked_content.h"
#include "sim/game/rules/game_rules_data.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace bake {

namespace {

using Json = boost::json::value;

/// The most static colliders a map may have: the frame keeps one behaviour slot for each.
constexpr std::size_t MostStaticColliders = 450;

/// Reads the members of one map file; every failure names the place where the author wrote the value.
class MapReader {
public:
    explicit MapReader(const AuthoredDocument& document) : document_(document) {}

    [[noreturn]] void Fail(const std::string& place, const std::string& reason) const { document_.Fail(place, reason); }

    const boost::json::object& Object(const Json& value, const std::string& place) const {
        if (!value.is_object()) Fail(place, "expected a map");
        return value.get_object();
    }
    const boost::json::array& List(const Json& value, const std::string& place) const {
        if (!value.is_array()) Fail(place, "expected a list");
        return value.get_array();
    }
    std::string Text(const Json& value, const std::string& place) const {
        if (!value.is_string() || value.get_string().empty()) Fail(place, "expected text");
        return std::string(value.get_string());
    }
    double Number(const Json& value, const std::string& place) const {
        const std::string text = value.is_string() ? std::string(value.get_string()) : "";
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(number))
            Fail(place, "expected a number, got " + boost::json::serialize(value));
        return number;
    }
    bool Flag(const Json& value, const std::string& place) const {
        if (value.is_string() && value.get_string() == "true") return true;
        if (value.is_string() && value.get_string() == "false") return false;
        Fail(place, "expected true or false");
    }
    template <std::size_t N>
    std::array<double, N> Numbers(const Json& value, const std::string& place) const {
        const auto& list = List(value, place);
        if (list.size() != N) Fail(place, "expected " + std::to_string(N) + " numbers");
        std::array<double, N> result{};
        for (std::size_t i = 0; i < N; ++i) result[i] = Number(list[i], place + "/" + std::to_string(i));
        return result;
    }
    /// Every key of `object` must be one of `known`.
    void Only(const boost::json::object& object, const std::string& place,
              std::initializer_list<std::string_view> known) const {
        for (const auto& member : object)
            if (std::find(known.begin(), known.end(), member.key()) == known.end())
                Fail(place + "/" + std::string(member.key()), "unknown key");
    }

private:
    const AuthoredDocument& document_;
};

/// A static collider in the making, with the place that made it for errors.
struct PlannedCollider {
    kit::Map::StaticCollider collider;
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
struct ProjectedBoxInput {
    std::string name;
    std::string asset;
    bool trigger = false;
    std::int32_t layer = 0;
    kit::PhysicsMaterial material;
    std::array<std::array<Point2, 4>, 6> faces;
    std::string place;
};
using ProjectedBox = ProjectedBoxInput;

class MapBaker {
    enum class Marker { DeathmatchSpawn, TeamSpawn0, TeamSpawn1, Waypoint, DeathCircle, PlayerSpawn };
    struct Tile {
        std::string view;
        bool wall = false;
        std::vector<Marker> markers;
    };

public:
    MapBaker(const AuthoredDocument& document, MapBakeLog* log) : document_(document), read_(document), log_(log) {}

    std::vector<AuthoredAsset> Bake() {
        const auto& root = read_.Object(document_.Root().get_object().at("map"), "/map");
        read_.Only(root, "/map",
                   {"guid", "name", "data", "tileSize", "waypointConnectDistance", "linkClearance", "tiles", "ascii",
                    "legend", "markers", "client"});
        const std::string guid = RequireText(root, "guid");
        const std::string name = root.contains("name") ? read_.Text(root.at("name"), "/map/name") : guid;
        const std::string dataGuid = root.contains("data") ? read_.Text(root.at("data"), "/map/data") : guid + "/data";
        if (!sim::IsValidGuid(guid)) read_.Fail("/map/guid", "invalid GUID \"" + guid + "\"");
        guid_ = guid;
        tileSize_ = root.contains("tileSize") ? read_.Number(root.at("tileSize"), "/map/tileSize") : 2.0;
        if (tileSize_ <= 0) read_.Fail("/map/tileSize", "a tile must have a size above 0");
        connectDistance_ = root.contains("waypointConnectDistance")
                               ? read_.Number(root.at("waypointConnectDistance"), "/map/waypointConnectDistance")
                               : 12.0;
        clearance_ =
            root.contains("linkClearance") ? read_.Number(root.at("linkClearance"), "/map/linkClearance") : 0.5;

        map_ = std::make_shared<kit::Map>(guid, name);
        map_->UserAssetGuid = dataGuid;
        data_ = std::make_shared<sim::MapExtraData>(dataGuid, name + " data");
        layout_ = std::make_shared<sim::MapAscii>(guid + "/ascii", name + " layout");
        tileList_ = std::make_shared<sim::MapTileAssetList>(guid + "/tiles", name + " tiles");

        ReadTiles(root);
        ReadGrid(root);
        if (const auto* markers = root.if_contains("markers")) ReadMarkers(read_.Object(*markers, "/map/markers"));
        BakeColliders();
        LinkWaypoints();
        FinishData();

        std::vector<AuthoredAsset> assets;
        AuthoredAsset mapAsset = Made(map_, "/map");
        mapAsset.client = ClientData(root);
        mapAsset.resolveIds = [map = map_, polygons = polygons_, colliders = polygonColliders_](const auto& idOf) {
            for (const auto& [collider, polygon] : colliders)
                map->StaticColliders[collider].Collider.Shape.PolygonAsset = idOf(polygons[polygon]->Guid());
        };
        assets.push_back(std::move(mapAsset));
        assets.push_back(Made(data_, "/map"));
        for (auto& polygon : polygons_) assets.push_back(Made(polygon, "/map/markers/boxes"));
        assets.push_back(Made(layout_, "/map/ascii"));
        assets.push_back(Made(tileList_, "/map/tiles"));
        return assets;
    }

private:
    std::string RequireText(const boost::json::object& object, std::string_view key) {
        const auto* value = object.if_contains(key);
        if (value == nullptr) read_.Fail("/map", "a map needs a " + std::string(key));
        return read_.Text(*value, "/map/" + std::string(key));
    }

    AuthoredAsset Made(std::shared_ptr<kit::Asset> asset, std::string place) {
        AuthoredAsset made;
        made.assetClass = sim::ClassOf(*asset);
        made.asset = std::move(asset);
        made.document = &document_;
        made.place = std::move(place);
        return made;
    }

    void ReadTiles(const boost::json::object& root) {
        const auto* tiles = root.if_contains("tiles");
        if (tiles == nullptr) read_.Fail("/map", "a map needs a tile table (tiles)");
        const auto& table = read_.Object(*tiles, "/map/tiles");
        read_.Only(table, "/map/tiles", {"defaultTile", "mapTileAssets"});
        if (const auto* fallback = table.if_contains("defaultTile"))
            defaultTile_ = read_.Text(*fallback, "/map/tiles/defaultTile");
        tileList_->defaultTile = defaultTile_;
        const auto* entries = table.if_contains("mapTileAssets");
        if (entries == nullptr) return;
        const auto& list = read_.List(*entries, "/map/tiles/mapTileAssets");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string place = "/map/tiles/mapTileAssets/" + std::to_string(i);
            const auto& entry = read_.Object(list[i], place);
            read_.Only(entry, place, {"asciiChar", "view", "wall", "marker"});
            const auto* character = entry.if_contains("asciiChar");
            if (character == nullptr) read_.Fail(place, "a tile needs its asciiChar");
            const std::string text = read_.Text(*character, place + "/asciiChar");
            if (text.size() != 1) read_.Fail(place + "/asciiChar", "expected one character");
            Tile tile;
            if (const auto* view = entry.if_contains("view")) tile.view = read_.Text(*view, place + "/view");
            if (const auto* wall = entry.if_contains("wall")) tile.wall = read_.Flag(*wall, place + "/wall");
            if (const auto* marker = entry.if_contains("marker")) {
                const auto& kinds = marker->is_array() ? marker->get_array() : boost::json::array{*marker};
                for (std::size_t k = 0; k < kinds.size(); ++k)
                    tile.markers.push_back(MarkerKind(read_.Text(kinds[k], place + "/marker"), place + "/marker"));
            }
            tileList_->mapTileAssets.push_back({text, tile.view});
            // The first entry of a character wins.
            tiles_.emplace(text[0], std::move(tile));
        }
    }

    Marker MarkerKind(const std::string& text, const std::string& place) {
        static const std::map<std::string, Marker> kinds{
            {"deathmatchSpawn", Marker::DeathmatchSpawn}, {"teamSpawn0", Marker::TeamSpawn0},
            {"teamSpawn1", Marker::TeamSpawn1},           {"waypoint", Marker::Waypoint},
            {"deathCircle", Marker::DeathCircle},         {"playerSpawn", Marker::PlayerSpawn}};
        auto found = kinds.find(text);
        if (found == kinds.end())
            read_.Fail(place, "unknown marker \"" + text +
                                  "\" (deathmatchSpawn, teamSpawn0, teamSpawn1, waypoint, deathCircle, playerSpawn)");
        return found->second;
    }

    void ReadGrid(const boost::json::object& root) {
        const auto* ascii = root.if_contains("ascii");
        if (ascii == nullptr) read_.Fail("/map", "a map needs its tile grid (ascii)");
        const std::string text = read_.Text(*ascii, "/map/ascii");
        layout_->tiledMapData = text;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            rows_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
        if (rows_.empty()) read_.Fail("/map/ascii", "the tile grid is empty");
        for (const auto& row : rows_) columns_ = std::max(columns_, row.size());

        std::vector<std::vector<bool>> walls(rows_.size(), std::vector<bool>(columns_, false));
        for (std::size_t r = 0; r < rows_.size(); ++r)
            for (std::size_t c = 0; c < rows_[r].size(); ++c) {
                const char character = rows_[r][c];
                if (character == ' ') continue;
                auto found = tiles_.find(character);
                if (found == tiles_.end()) {
                    if (defaultTile_.empty())
                        read_.Fail("/map/ascii", "Tile Not in Set: " + std::string(1, character) + " (row " +
                                                     std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                                                     ") and the table has no defaultTile");
                    if (log_ != nullptr && warnedTiles_.insert(character).second)
                        log_->warnings.push_back(document_.File() + ": Tile Not in Set: " + std::string(1, character));
                    scene_.push_back({defaultTile_, Cell(static_cast<double>(c), static_cast<double>(r)), character});
                    continue;
                }
                const Tile& tile = found->second;
                if (const std::string& view = tileList_->GetViewFromChar(character); !view.empty())
                    scene_.push_back({view, Cell(static_cast<double>(c), static_cast<double>(r)), character});
                walls[r][c] = tile.wall;
                for (Marker marker : tile.markers) Place(marker, Cell(static_cast<double>(c), static_cast<double>(r)));
            }
        for (const auto& rect : MergeCells(walls)) {
            const Point2 topLeft = Corner(rect.column, rect.row);
            const Point2 bottomRight = Corner(rect.column + rect.columns, rect.row + rect.rows);
            const Point2 center{(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2};
            const double halfX = std::abs(topLeft.x - bottomRight.x) / 2;
            const double halfY = std::abs(topLeft.y - bottomRight.y) / 2;
            PlannedCollider wall;
            wall.collider.Name = "wall " + std::to_string(rect.column + 1) + "," + std::to_string(rect.row + 1);
            wall.collider.Collider.Shape = kit::Shape2D::Box({Fixed(halfX), Fixed(halfY)});
            wall.collider.Collider.Position = {Fixed(center.x), Fixed(center.y)};
            wall.outline = {{center.x - halfX, center.y - halfY},
                            {center.x + halfX, center.y - halfY},
                            {center.x + halfX, center.y + halfY},
                            {center.x - halfX, center.y + halfY}};
            walls_.push_back(std::move(wall));
        }
    }

    /// The ground point of a grid position: the screen's up is world +x and its right world -y, and the grid is
    /// centred on the origin. (column, row) = (0, 0) is the top-left corner of the top-left cell.
    Point2 Corner(double column, double row) const {
        return {(static_cast<double>(rows_.size()) / 2 - row) * tileSize_,
                (static_cast<double>(columns_) / 2 - column) * tileSize_};
    }
    /// The centre of a cell; fractions place between cells.
    Point2 Cell(double column, double row) const { return Corner(column + 0.5, row + 0.5); }

    static kit::FP Fixed(double value) { return kit::FP::FromDouble(value); }
    static kit::FPVector2 Fixed(Point2 p) { return {Fixed(p.x), Fixed(p.y)}; }

    void Place(Marker marker, Point2 at) {
        switch (marker) {
        case Marker::DeathmatchSpawn:
            markers_.deathmatchSpawns.push_back({Fixed(at)});
            return;
        case Marker::TeamSpawn0:
        case Marker::TeamSpawn1:
            TeamSpawn(marker == Marker::TeamSpawn0 ? 0 : 1, at);
            return;
        case Marker::Waypoint:
            waypoints_.push_back({at, {}});
            return;
        case Marker::DeathCircle:
            markers_.deathCircleSpawns.push_back({Fixed(at)});
            return;
        case Marker::PlayerSpawn:
            playerSpawn_ = {at, 0};
            return;
        }
    }

    void TeamSpawn(std::size_t team, Point2 at) {
        markers_.teamSpawns.push_back({Fixed(at), static_cast<std::int32_t>(team)});
    }

    /// A position given as `cell: [column, row]` (grid units, fractions allowed) or `at: [x, y]` (world units).
    Point2 Position(const boost::json::object& entry, const std::string& place, std::string_view cellKey = "cell",
                    std::string_view atKey = "at") {
        if (const auto* cell = entry.if_contains(cellKey)) {
            const auto p = read_.Numbers<2>(*cell, place + "/" + std::string(cellKey));
            return Cell(p[0], p[1]);
        }
        if (const auto* at = entry.if_contains(atKey)) {
            const auto p = read_.Numbers<2>(*at, place + "/" + std::string(atKey));
            return {p[0], p[1]};
        }
        read_.Fail(place, "needs a position (" + std::string(cellKey) + " or " + std::string(atKey) + ")");
    }

    /// A 2D rotation in radians from a yaw in degrees: minus the yaw.
    static kit::FP Rotation(double yawDegrees) { return Fixed(-yawDegrees * std::numbers::pi / 180); }

    double Yaw(const boost::json::object& entry, const std::string& place) {
        const auto* yaw = entry.if_contains("yaw");
        return yaw != nullptr ? read_.Number(*yaw, place + "/yaw") : 0.0;
    }

    std::vector<sim::BehaviorTemplateLink> Links(const boost::json::object& entry, std::string_view key,
                                                 const std::string& place) {
        std::vector<sim::BehaviorTemplateLink> links;
        const auto* list = entry.if_contains(key);
        if (list == nullptr) return links;
        const auto& items = read_.List(*list, place + "/" + std::string(key));
        for (std::size_t i = 0; i < items.size(); ++i)
            links.push_back({read_.Text(items[i], place + "/" + std::string(key) + "/" + std::to_string(i))});
        return links;
    }

    void ReadMarkers(const boost::json::object& markers) {
        read_.Only(markers, "/map/markers",
                   {"waypoints", "deathmatchSpawns", "teamSpawns", "deathCircle", "teleporters", "permanents", "boxes",
                    "colliders", "singleplayer"});
        ForEach(markers, "waypoints", [&](const boost::json::object& entry, const std::string& place) {
            read_.Only(entry, place, {"cell", "at"});
            waypoints_.push_back({Position(entry, place), {}});
        });
        ForEach(markers, "deathmatchSpawns", [&](const boost::json::object& entry, const std::string& place) {
            read_.Only(entry, place, {"cell", "at"});
            markers_.deathmatchSpawns.push_back({Fixed(Position(entry, place))});
        });
        ForEach(markers, "teamSpawns", [&](const boost::json::object& entry, const std::string& place) {
            read_.Only(entry, place, {"cell", "at", "team"});
            const auto* team = entry.if_contains("team");
            const double index = team != nullptr ? read_.Number(*team, place + "/team") : -1;
            if (index < 0 || index > 15 || index != std::floor(index))
                read_.Fail(place + "/team", "expected a team 0..15");
            TeamSpawn(static_cast<std::size_t>(index), Position(entry, place));
        });
        ForEach(markers, "deathCircle", [&](const boost::json::object& entry, const std::string& place) {
            read_.Only(entry, place, {"cell", "at"});
            markers_.deathCircleSpawns.push_back({Fixed(Position(entry, place))});
        });
        ForEach(markers, "teleporters", [&](const boost::json::object& entry, const std::string& place) {
            read_.Only(entry, place, {"cell", "at", "toCell", "to", "radius", "behavior", "name"});
            PlannedTeleporter teleporter;
            teleporter.at = Position(entry, place);
            teleporter.to = Position(entry, place, "toCell", "to");
            teleporter.radius = entry.contains("radius") ? read_.Number(entry.at("radius"), place + "/radius") : 0.8;
            if (!entry.contains("behavior")) read_.Fail(place, "a teleporter needs its behavior");
            teleporter.behavior = read_.Text(entry.at("behavior"), place + "/behavior");
            teleporter.name = entry.contains("name") ? read_.Text(entry.at("name"), place + "/name") : "teleporter";
            teleporters_.push_back(teleporter);
        });
        ForEach(markers, "permanents",
                [&](const boost::json::object& entry, const std::string& place) { ReadPermanent(entry, place); });
        ForEach(markers, "boxes",
                [&](const boost::json::object& entry, const std::string& place) { ReadBox(entry, place); });
        ForEach(markers, "colliders",
                [&](const boost::json::object& entry, const std::string& place) { ReadCollider(entry, place); });
        if (const auto* single = markers.if_contains("singleplayer"))
            ReadSingleplayer(read_.Object(*single, "/map/markers/singleplayer"));
    }

    template <class Visit>
    void ForEach(const boost::json::object& markers, std::string_view key, Visit visit) {
        const auto* list = markers.if_contains(key);
        if (list == nullptr) return;
        const std::string base = "/map/markers/" + std::string(key);
        const auto& items = read_.List(*list, base);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string place = base + "/" + std::to_string(i);
            visit(read_.Object(items[i], place), place);
        }
    }

    kit::Shape2D Shape(const Json& value, const std::string& place, std::array<double, 2> scale = {1, 1}) {
        const auto& shape = read_.Object(value, place);
        read_.Only(shape, place, {"Type", "Radius", "Extents", "Offset"});
        kit::Shape2D result;
        const std::string type = shape.contains("Type") ? read_.Text(shape.at("Type"), place + "/Type") : "None";
        if (type == "Circle") {
            if (!shape.contains("Radius")) read_.Fail(place, "a circle needs its Radius");
            const double radius = read_.Number(shape.at("Radius"), place + "/Radius");
            result = kit::Shape2D::Circle(Fixed(scale[0] == scale[1] ? radius * scale[0] : radius));
        } else if (type == "Box") {
            if (!shape.contains("Extents")) read_.Fail(place, "a box needs its Extents");
            const auto extents = read_.Numbers<2>(shape.at("Extents"), place + "/Extents");
            result = kit::Shape2D::Box({Fixed(extents[0] * scale[0]), Fixed(extents[1] * scale[1])});
        } else if (type != "None") {
            read_.Fail(place + "/Type", "expected Circle, Box or None");
        }
        if (const auto* offset = shape.if_contains("Offset")) {
            const auto p = read_.Numbers<2>(*offset, place + "/Offset");
            result.Offset = {Fixed(p[0]), Fixed(p[1])};
        }
        return result;
    }

    /// The ground outline of a shape placed at `at`, turned by `rotation` radians, for line of sight.
    static std::vector<Point2> Outline(const kit::Shape2D& shape, Point2 at, double rotation) {
        std::vector<Point2> local;
        const Point2 offset{shape.Offset.X.AsDouble(), shape.Offset.Y.AsDouble()};
        if (shape.Type == kit::ShapeType::Box) {
            const double x = shape.Extents.X.AsDouble();
            const double y = shape.Extents.Y.AsDouble();
            local = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
        } else if (shape.Type == kit::ShapeType::Circle) {
            // A polygon around the circle: its edges lie outside the circle, so no link grazes it.
            const double r = shape.Radius.AsDouble() / std::cos(std::numbers::pi / 12);
            for (int k = 0; k < 12; ++k)
                local.push_back({r * std::cos(k * std::numbers::pi / 6), r * std::sin(k * std::numbers::pi / 6)});
        }
        std::vector<Point2> outline;
        for (const auto& p : local) {
            const Point2 q{p.x + offset.x, p.y + offset.y};
            outline.push_back({at.x + q.x * std::cos(rotation) - q.y * std::sin(rotation),
                               at.y + q.x * std::sin(rotation) + q.y * std::cos(rotation)});
        }
        return outline;
    }

    void ReadPermanent(const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place,
                   {"cell", "at", "yaw", "components", "isTrigger", "mass", "material", "view", "layer", "collider",
                    "scale", "supportedModes", "blocksSight"});
        sim::MapExtraData::Permanent permanent;
        const Point2 at = Position(entry, place);
        permanent.worldPosition = Fixed(at);
        permanent.rotation = Rotation(Yaw(entry, place));
        permanent.components = Links(entry, "components", place);
        if (const auto* trigger = entry.if_contains("isTrigger"))
            permanent.isTrigger = read_.Flag(*trigger, place + "/isTrigger");
        permanent.mass = kit::FP::One;
        if (const auto* mass = entry.if_contains("mass")) permanent.mass = Fixed(read_.Number(*mass, place + "/mass"));
        if (const auto* material = entry.if_contains("material"))
            permanent.material = read_.Text(*material, place + "/material");
        permanent.viewName = entry.contains("view") ? read_.Text(entry.at("view"), place + "/view")
                                                    : std::string(ViewCatalog::EmptyView);
        if (const auto* layer = entry.if_contains("layer"))
            permanent.collisionLayer = static_cast<std::int32_t>(read_.Number(*layer, place + "/layer"));
        // A scale is one number or [x, z]; a circle keeps its radius under a scale that is not uniform.
        std::array<double, 2> scale{1, 1};
        if (const auto* scaled = entry.if_contains("scale"))
            scale = scaled->is_array() ? read_.Numbers<2>(*scaled, place + "/scale")
                                       : std::array<double, 2>{read_.Number(*scaled, place + "/scale"),
                                                               read_.Number(*scaled, place + "/scale")};
        if (const auto* collider = entry.if_contains("collider")) {
            permanent.collider = Shape(*collider, place + "/collider", scale);
            if (permanent.collider.Type == kit::ShapeType::Circle && scale[0] != scale[1] && log_ != nullptr)
                log_->warnings.push_back(document_.File() + ": " + place +
                                         ": Circle colliders don't support nonuniform scaling");
        }
        for (const auto& link : Links(entry, "supportedModes", place)) permanent.supportedModes.push_back({link.Guid});
        markers_.permanents.push_back(std::move(permanent));
        const auto& added = markers_.permanents.back();
        // Solid permanents stand in the bots' way like walls do.
        const bool solid = !added.isTrigger && (!entry.contains("blocksSight") ||
                                                read_.Flag(entry.at("blocksSight"), place + "/blocksSight"));
        if (solid) blockers_.push_back(Outline(added.collider, at, added.rotation.AsDouble()));
    }

    kit::PhysicsMaterial Material(const boost::json::object& entry, const std::string& place) {
        kit::PhysicsMaterial material;
        const auto* value = entry.if_contains("material");
        if (value == nullptr) return material;
        const auto& fields = read_.Object(*value, place + "/material");
        read_.Only(fields, place + "/material", {"Restitution", "Friction"});
        if (const auto* restitution = fields.if_contains("Restitution"))
            material.Restitution = Fixed(read_.Number(*restitution, place + "/material/Restitution"));
        if (const auto* friction = fields.if_contains("Friction"))
            material.Friction = Fixed(read_.Number(*friction, place + "/material/Friction"));
        return material;
    }

    void ReadCollider(const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place, {"cell", "at", "yaw", "name", "shape", "asset", "trigger", "layer", "material"});
        PlannedCollider planned;
        auto& collider = planned.collider;
        const Point2 at = Position(entry, place);
        collider.Name = entry.contains("name") ? read_.Text(entry.at("name"), place + "/name") : "collider";
        if (const auto* asset = entry.if_contains("asset")) collider.AssetGuid = read_.Text(*asset, place + "/asset");
        if (!entry.contains("shape")) read_.Fail(place, "a collider needs its shape");
        collider.Collider.Shape = Shape(entry.at("shape"), place + "/shape");
        if (collider.Collider.Shape.Type == kit::ShapeType::None)
            read_.Fail(place + "/shape", "a collider needs a shape");
        collider.Collider.Position = Fixed(at);
        collider.Collider.Rotation = Rotation(Yaw(entry, place));
        if (const auto* trigger = entry.if_contains("trigger"))
            collider.Collider.IsTrigger = read_.Flag(*trigger, place + "/trigger");
        if (const auto* layer = entry.if_contains("layer"))
            collider.Collider.Layer = static_cast<std::int32_t>(read_.Number(*layer, place + "/layer"));
        collider.Collider.Material = Material(entry, place);
        if (!collider.Collider.IsTrigger)
            planned.outline = Outline(collider.Collider.Shape, at, collider.Collider.Rotation.AsDouble());
        others_.push_back(std::move(planned));
    }

    void ReadBox(const boost::json::object& entry, const std::string& place) {
        read_.Only(entry, place,
                   {"position", "rotation", "center", "size", "name", "asset", "trigger", "layer", "material"});
        const auto position = entry.contains("position") ? read_.Numbers<3>(entry.at("position"), place + "/position")
                                                         : std::array<double, 3>{};
        const auto rotation = entry.contains("rotation") ? read_.Numbers<3>(entry.at("rotation"), place + "/rotation")
                                                         : std::array<double, 3>{};
        const auto center = entry.contains("center") ? read_.Numbers<3>(entry.at("center"), place + "/center")
                                                     : std::array<double, 3>{};
        if (!entry.contains("size")) read_.Fail(place, "a box needs its size");
        const auto size = read_.Numbers<3>(entry.at("size"), place + "/size");
        ProjectedBox box;
        box.name = entry.contains("name") ? read_.Text(entry.at("name"), place + "/name") : "box";
        if (const auto* asset = entry.if_contains("asset")) box.asset = read_.Text(*asset, place + "/asset");
        if (const auto* trigger = entry.if_contains("trigger")) box.trigger = read_.Flag(*trigger, place + "/trigger");
        if (const auto* layer = entry.if_contains("layer"))
            box.layer = static_cast<std::int32_t>(read_.Number(*layer, place + "/layer"));
        box.material = Material(entry, place);
        box.faces = ProjectBoxFaces(position, rotation, center, size);
        box.place = place;
        boxes_.push_back(std::move(box));
    }

    void ReadSingleplayer(const boost::json::object& single) {
        const std::string base = "/map/markers/singleplayer";
        read_.Only(single, base, {"spawn", "bots"});
        if (const auto* spawn = single.if_contains("spawn")) {
            const auto& entry = read_.Object(*spawn, base + "/spawn");
            read_.Only(entry, base + "/spawn", {"cell", "at", "yaw"});
            playerSpawn_ = {Position(entry, base + "/spawn"), Yaw(entry, base + "/spawn")};
        }
        ForEach(single, "bots", [&](const boost::json::object& entry, const std::string& place) {
            read_.Only(entry, place, {"cell", "at", "yaw", "team", "body", "mind", "behaviors"});
            SingleplayerBot bot;
            bot.position = Fixed(Position(entry, place));
            bot.rotation = Rotation(Yaw(entry, place));
            const std::string team = entry.contains("team") ? read_.Text(entry.at("team"), place + "/team") : "Foe";
            if (team != "Friend" && team != "Foe") read_.Fail(place + "/team", "expected Friend or Foe");
            bot.team = team == "Friend" ? sim::Alignment_Union_Singleplayer_Team::Friend
                                        : sim::Alignment_Union_Singleplayer_Team::Foe;
            if (const auto* body = entry.if_contains("body")) bot.body.Guid = read_.Text(*body, place + "/body");
            if (const auto* mind = entry.if_contains("mind")) bot.mind.Guid = read_.Text(*mind, place + "/mind");
            bot.behaviors = Links(entry, "behaviors", place);
            markers_.singleplayerBots.push_back(std::move(bot));
        });
    }

    void BakeColliders() {
        // Walls first, then the authored colliders and the teleporters' pads, then the projected boxes: every
        // collider's index is its place in this list.
        for (auto& wall : walls_) Append(std::move(wall));
        for (auto& other : others_) Append(std::move(other));
        for (const auto& teleporter : teleporters_) {
            PlannedCollider pad;
            pad.collider.Name = teleporter.name;
            pad.collider.AssetGuid = teleporter.behavior;
            pad.collider.Collider.Shape = kit::Shape2D::Circle(Fixed(teleporter.radius));
            pad.collider.Collider.Position = Fixed(teleporter.at);
            pad.collider.Collider.IsTrigger = true;
            markers_.teleporters.push_back(
                {Fixed(teleporter.to), static_cast<std::int32_t>(map_->StaticColliders.size())});
            Append(std::move(pad));
        }
        for (const auto& box : boxes_) BakeBox(box);
        if (map_->StaticColliders.size() > MostStaticColliders)
            read_.Fail("/map", "the map has " + std::to_string(map_->StaticColliders.size()) +
                                   " static colliders, more than the " + std::to_string(MostStaticColliders) +
                                   " a match holds: merge walls or remove furniture");
    }

    void Append(PlannedCollider planned) {
        if (!planned.outline.empty()) blockers_.push_back(planned.outline);
        map_->StaticColliders.push_back(std::move(planned.collider));
    }

    void BakeBox(const ProjectedBoxInput& box) {
        for (const auto& face : box.faces) {
            if (!FaceHasArea(face)) continue;
            std::vector<Point2> outline(face.begin(), face.end());
            if (SignedArea2(outline) < 0) std::reverse(outline.begin(), outline.end());
            std::vector<kit::FPVector2> vertices;
            vertices.reserve(outline.size());
            for (const auto& p : outline) vertices.push_back(Fixed(p));
            auto polygon =
                std::make_shared<kit::PolygonAsset>(guid_ + "/polygon/" + std::to_string(polygons_.size()), box.name);
            try {
                polygon->Polygon = kit::ConvexPolygon2D::FromVertices(vertices);
            } catch (const std::invalid_argument& error) {
                read_.Fail(box.place, std::string("a face of the box is no collider: ") + error.what());
            }
            PlannedCollider planned;
            planned.collider.Name = box.name;
            planned.collider.AssetGuid = box.asset;
            // The polygon's vertices are world points: the collider sits at the origin, unturned.
            planned.collider.Collider.Shape = kit::Shape2D::Polygon(0);
            planned.collider.Collider.IsTrigger = box.trigger;
            planned.collider.Collider.Layer = box.layer;
            planned.collider.Collider.Material = box.material;
            if (!box.trigger) planned.outline = outline;
            polygonColliders_.emplace_back(map_->StaticColliders.size(), polygons_.size());
            polygons_.push_back(polygon);
            Append(std::move(planned));
        }
    }

    void LinkWaypoints() {
        const double reach2 = connectDistance_ * connectDistance_;
        for (std::size_t i = 0; i < waypoints_.size(); ++i)
            for (std::size_t j = 0; j < waypoints_.size(); ++j) {
                if (i == j) continue;
                const Point2 a = waypoints_[i].at;
                const Point2 b = waypoints_[j].at;
                const double dx = a.x - b.x;
                const double dy = a.y - b.y;
                if (dx * dx + dy * dy > reach2 || !ClearLine(a, b)) continue;
                waypoints_[i].next.push_back(static_cast<std::int32_t>(j));
            }
        if (waypoints_.empty()) return;
        // Links are mutual, so the graph is strongly connected when every waypoint is reached from the first.
        std::vector<bool> reached(waypoints_.size(), false);
        std::vector<std::size_t> open{0};
        reached[0] = true;
        while (!open.empty()) {
            const std::size_t at = open.back();
            open.pop_back();
            for (std::int32_t next : waypoints_[at].next)
                if (!reached[static_cast<std::size_t>(next)]) {
                    reached[static_cast<std::size_t>(next)] = true;
                    open.push_back(static_cast<std::size_t>(next));
                }
        }
        for (std::size_t i = 0; i < reached.size(); ++i)
            if (!reached[i])
                read_.Fail("/map", "waypoint " + std::to_string(i) + " at (" + std::to_string(waypoints_[i].at.x) +
                                       ", " + std::to_string(waypoints_[i].at.y) +
                                       ") cannot be reached from waypoint 0 in clear lines of at most " +
                                       std::to_string(connectDistance_) + ": bots would never walk there");
    }

    bool ClearLine(Point2 a, Point2 b) const {
        for (const auto& blocker : blockers_)
            if (SegmentPolygonDistance(a, b, blocker) < clearance_) return false;
        return true;
    }

    /// Runs the map's bakers over its markers, the teleporters last: they need a slot of `staticDataIdxs` for every
    /// static collider, the projected polygons included.
    void FinishData() {
        for (const auto& waypoint : waypoints_) {
            Waypoint marker{Fixed(waypoint.at), {}};
            for (std::int32_t next : waypoint.next) marker.next.push_back(static_cast<std::size_t>(next));
            markers_.waypoints.push_back(std::move(marker));
        }
        if (playerSpawn_) markers_.singleplayerSpawn = {Fixed(playerSpawn_->first), Rotation(playerSpawn_->second)};
        const std::string prefix = map_->Name() + ": ";
        SpawnPointBaker::OnBake(markers_, *data_, log_, prefix);
        DeathCircleBaker::OnBake(markers_, *data_);
        try {
            SingleplayerBaker::OnBake(markers_, *data_, log_, prefix);
        } catch (const std::invalid_argument& error) {
            read_.Fail("/map/markers/singleplayer", error.what());
        }
        BotBaker::OnBake(markers_, *data_, log_, prefix);
        PermanentBaker::OnBake(markers_, *data_, log_, prefix);
        data_->staticDataIdxs.assign(map_->StaticColliders.size(), -1);
        TeleporterBaker::OnBake(markers_, *data_, log_, prefix);
    }

    std::optional<boost::json::object> ClientData(const boost::json::object& root) {
        boost::json::object client;
        if (root.contains("client")) {
            if (!root.at("client").is_object()) read_.Fail("/map/client", "expected a map of client data");
            client = document_.ClientValue("/map/client").as_object();
        }
        // The map names its authoring data: the layout, the tile table and how far its waypoints see.
        client["ascii"] = layout_->Guid();
        client["mapTiles"] = tileList_->Guid();
        client["waypointConnectDistance"] = connectDistance_;
        boost::json::object scene;
        scene["tileSize"] = tileSize_;
        scene["waypointConnectDistance"] = connectDistance_;
        boost::json::array tiles;
        for (const auto& tile : scene_)
            tiles.push_back(boost::json::object{{"view", tile.view},
                                                {"position", boost::json::array{tile.at.x, tile.at.y}},
                                                {"ascii", std::string(1, tile.ascii)}});
        scene["tiles"] = std::move(tiles);
        // Each static collider by its index, the projected polygons included: a view finds its collider's
        // behaviour slot through it.
        boost::json::array colliders;
        for (std::size_t i = 0; i < map_->StaticColliders.size(); ++i) {
            const auto& collider = map_->StaticColliders[i];
            boost::json::object entry{{"index", i}, {"name", collider.Name}};
            if (!collider.AssetGuid.empty()) entry["asset"] = collider.AssetGuid;
            colliders.push_back(std::move(entry));
        }
        scene["colliders"] = std::move(colliders);
        client["scene"] = std::move(scene);
        return client;
    }

    const AuthoredDocument& document_;
    MapReader read_;
    MapBakeLog* log_;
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
    std::vector<ProjectedBox> boxes_;
    std::vector<std::shared_ptr<kit::PolygonAsset>> polygons_;
    /// (collider index, polygon index) of the projected polygons; their ids are known once all content is.
    std::vector<std::pair<std::size_t, std::size_t>> polygonColliders_;
    std::vector<PlannedWaypoint> waypoints_;
    std::vector<std::vector<Point2>> blockers_;
    std::optional<std::pair<Point2, double>> playerSpawn_;
    MapScene markers_;
};

} // namespace

bool IsMapFile(const AuthoredDocument& document) {
    return document.Root().is_object() && document.Root().get_object().contains("map");
}

std::vector<AuthoredAsset> BakeMapFile(const AuthoredDocument& document, MapBakeLog* log) {
    return MapBaker(document, log).Bake();
}

} // namespace bake
