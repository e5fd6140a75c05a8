/*
 * Turns one map document into its list of assets. `Bake` reads the settings, tiles, grid and
 * markers into members of the baker, turns these into colliders, polygons and waypoint links, and
 * finally fills the map data and the client's scene. Each step builds on what earlier ones left in
 * those members, so their order matters. `BakeMapFile` makes a new baker for each call, so nothing
 * carries over from one map to the next.
 */
#include "content/bake/maps/map_bake.h"

#include "content/bake/assets/view_catalog.h"
#include "content/bake/maps/map_baker.h"
#include "sim/content/asset_classes.h"
#include "sim/content/baked_content.h"

namespace bake {

std::vector<AuthoredAsset> MapBaker::Bake() {
    const auto& root = read_.Object(document_.Root().get_object().at("map"), "/map");
    read_.Only(root, "/map",
               {"guid", "name", "data", "tileSize", "waypointConnectDistance", "linkClearance", "tiles", "ascii",
                "legend", "markers", "client"});
    const std::string guid = RequireText(root, "guid");
    const std::string name = root.contains("name") ? read_.Text(root.at("name"), "/map/name") : guid;
    // Only the guid is required: a map with guid "m1" and neither name nor data is named "m1" and
    // gets the data guid "m1/data".
    const std::string dataGuid = root.contains("data") ? read_.Text(root.at("data"), "/map/data") : guid + "/data";
    if (!sim::IsValidGuid(guid)) read_.Fail("/map/guid", "invalid GUID \"" + guid + "\"");
    guid_ = guid;
    tileSize_ = root.contains("tileSize") ? read_.Number(root.at("tileSize"), "/map/tileSize") : 2.0;
    if (tileSize_ <= 0) read_.Fail("/map/tileSize", "a tile must have a size above 0");
    connectDistance_ = root.contains("waypointConnectDistance")
                           ? read_.Number(root.at("waypointConnectDistance"), "/map/waypointConnectDistance")
                           : 12.0;
    clearance_ = root.contains("linkClearance") ? read_.Number(root.at("linkClearance"), "/map/linkClearance") : 0.5;

    map_ = std::make_shared<kit::Map>(guid, name);
    map_->UserAssetGuid = dataGuid;
    data_ = std::make_shared<sim::MapExtraData>(dataGuid, name + " data");
    // These guids derive from the map's, as "m1/ascii" and "m1/tiles" for "m1", so they stay the
    // same from bake to bake while the map's guid does.
    layout_ = std::make_shared<sim::MapAscii>(guid + "/ascii", name + " layout");
    tileList_ = std::make_shared<sim::MapTileAssetList>(guid + "/tiles", name + " tiles");

    ReadTiles(root);
    ReadGrid(root);
    if (const auto* markers = root.if_contains("markers")) ReadMarkers(read_.Object(*markers, "/map/markers"));
    // Both collider steps must run before `FinishData`, which sizes `staticDataIdxs` by the number
    // of static colliders.
    BakeColliders();
    BakeProjectedBoxes();
    LinkWaypoints();
    FinishData();

    std::vector<AuthoredAsset> assets;
    AuthoredAsset mapAsset = Made(map_, "/map");
    mapAsset.client = ClientData(root);
    // Polygon ids are not known yet, so the map asset carries a function that fills them in later.
    // It captures copies of the lists and shared pointers rather than `this`, because the baker is
    // gone once `BakeMapFile` returns. A pair (7, 0) gives collider 7 the id of the first polygon.
    mapAsset.resolveIds = [map = map_, polygons = polygons_, colliders = polygonColliders_](const auto& idOf) {
        for (const auto& [collider, polygon] : colliders)
            map->StaticColliders[collider].Collider.Shape.PolygonAsset = idOf(polygons[polygon]->Guid());
    };
    assets.push_back(std::move(mapAsset));
    assets.push_back(Made(data_, "/map"));
    for (auto& polygon : polygons_) assets.push_back(Made(polygon, "/map/markers/boxes"));
    for (auto& [data, place] : bakedData_) assets.push_back(Made(data, place));
    assets.push_back(Made(layout_, "/map/ascii"));
    assets.push_back(Made(tileList_, "/map/tiles"));
    return assets;
}

std::string MapBaker::RequireText(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    // The line below dereferences `value`, so this relies on `Fail` not returning.
    if (value == nullptr) read_.Fail("/map", "a map needs a " + std::string(key));
    return read_.Text(*value, "/map/" + std::string(key));
}

AuthoredAsset MapBaker::Made(std::shared_ptr<kit::Asset> asset, std::string place) {
    AuthoredAsset made;
    // The class is read before the pointer is moved; after the move `asset` would be empty.
    made.assetClass = sim::ClassOf(*asset);
    made.asset = std::move(asset);
    // The asset points at the caller's document, which must therefore outlive the baked assets.
    made.document = &document_;
    made.place = std::move(place);
    return made;
}

void MapBaker::FinishData() {
    for (const auto& waypoint : waypoints_) {
        Waypoint marker{Fixed(waypoint.at), {}};
        // Links are copied as plain indices; they keep their meaning because this loop keeps the
        // order of `waypoints_`.
        for (std::int32_t next : waypoint.next) marker.next.push_back(static_cast<std::size_t>(next));
        markers_.waypoints.push_back(std::move(marker));
    }
    // `Rotation` negates the yaw and converts it to radians, so 90 degrees becomes about -1.571.
    // Without a player spawn the marker keeps its default.
    if (playerSpawn_) markers_.singleplayerSpawn = {Fixed(playerSpawn_->first), Rotation(playerSpawn_->second)};
    const std::string prefix = map_->Name() + ": ";
    SpawnPointBaker::OnBake(markers_, *data_, log_, prefix);
    DeathCircleBaker::OnBake(markers_, *data_);
    try {
        SingleplayerBaker::OnBake(markers_, *data_, log_, prefix);
    } catch (const std::invalid_argument& error) {
        // Reports the baker's message again under the file place of the singleplayer markers.
        read_.Fail("/map/markers/singleplayer", error.what());
    }
    BotBaker::OnBake(markers_, *data_, log_, prefix);
    PermanentBaker::OnBake(markers_, *data_, log_, prefix);
    // Gives each static collider a slot, starting at -1; three colliders give {-1, -1, -1}.
    // `assign` discards earlier contents, so this has to come before the teleporter baker.
    data_->staticDataIdxs.assign(map_->StaticColliders.size(), -1);
    TeleporterBaker::OnBake(markers_, *data_, log_, prefix);
}

// Starts from the authored client data, if there is any, and then sets the baker's own keys, which
// replace authored ones of the same name. The result is never empty, even for a map without
// `client`.
std::optional<boost::json::object> MapBaker::ClientData(const boost::json::object& root) {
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
    // The index is the position in `StaticColliders`, so that list must not be reordered or
    // shortened after this.
    for (std::size_t i = 0; i < map_->StaticColliders.size(); ++i) {
        const auto& collider = map_->StaticColliders[i];
        boost::json::object entry{{"index", i}, {"name", collider.Name}};
        // The key is left out, not written empty, for a collider without an asset.
        if (!collider.AssetGuid.empty()) entry["asset"] = collider.AssetGuid;
        colliders.push_back(std::move(entry));
    }
    scene["colliders"] = std::move(colliders);
    client["scene"] = std::move(scene);
    return client;
}

// The kind is tested first because `get_object` requires an object; a document whose root is a
// list or a scalar is simply no map file.
bool IsMapFile(const AuthoredDocument& document) {
    return document.Root().is_object() && document.Root().get_object().contains("map");
}

// Call this only for a document that `IsMapFile` accepts, since `Bake` takes the root as an object
// without testing it.
std::vector<AuthoredAsset> BakeMapFile(const AuthoredDocument& document, MapBakeLog* log, ViewCatalog* views) {
    return MapBaker(document, log, views).Bake();
}

} // namespace bake
