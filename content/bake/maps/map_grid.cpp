/*
 * Turns the map's tile table and its ASCII grid into placed views, markers and wall colliders.
 * ReadTiles has to run before ReadGrid, which looks up each non-space character in `tiles_` and
 * falls back on `defaultTile_`. ReadGrid fixes `rows_` and `columns_` before it asks for
 * positions, because Corner centres the grid on the origin from those two sizes. Wall cells are
 * gathered first and merged into rectangles at the end, while markers go through Place as their
 * cells are met.
 */
#include "content/bake/maps/map_baker.h"

namespace bake {

void MapBaker::ReadTiles(const boost::json::object& root) {
    const auto* tiles = root.if_contains("tiles");
    if (tiles == nullptr) read_.Fail("/map", "a map needs a tile table (tiles)");
    const auto& table = read_.Object(*tiles, "/map/tiles");
    read_.Only(table, "/map/tiles", {"defaultTile", "mapTileAssets"});
    if (const auto* fallback = table.if_contains("defaultTile"))
        defaultTile_ = read_.Text(*fallback, "/map/tiles/defaultTile");
    tileList_->defaultTile = defaultTile_;
    const auto* entries = table.if_contains("mapTileAssets");
    // A table without mapTileAssets is accepted; the characters of the grid then depend on
    // defaultTile alone.
    if (entries == nullptr) return;
    const auto& list = read_.List(*entries, "/map/tiles/mapTileAssets");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = "/map/tiles/mapTileAssets/" + std::to_string(i);
        const auto& entry = read_.Object(list[i], place);
        read_.Only(entry, place, {"asciiChar", "view", "wall", "marker"});
        const auto* character = entry.if_contains("asciiChar");
        if (character == nullptr) read_.Fail(place, "a tile needs its asciiChar");
        const std::string text = read_.Text(*character, place + "/asciiChar");
        // The size counts bytes, so a character that UTF-8 encodes in several bytes is rejected
        // too. That matches the grid, which is walked byte by byte.
        if (text.size() != 1) read_.Fail(place + "/asciiChar", "expected one character");
        Tile tile;
        if (const auto* view = entry.if_contains("view")) tile.view = read_.Text(*view, place + "/view");
        if (const auto* wall = entry.if_contains("wall")) tile.wall = read_.Flag(*wall, place + "/wall");
        if (const auto* marker = entry.if_contains("marker")) {
            // A single marker is wrapped in a one-element array, so that one name and a list of
            // names share the loop below.
            const auto& kinds = marker->is_array() ? marker->get_array() : boost::json::array{*marker};
            for (std::size_t k = 0; k < kinds.size(); ++k)
                tile.markers.push_back(MarkerKind(read_.Text(kinds[k], place + "/marker"), place + "/marker"));
        }
        // The baked list receives repeated characters as well, unlike `tiles_`. This push has to
        // come before the tile is moved from, since it still reads `tile.view`.
        tileList_->mapTileAssets.push_back({text, tile.view});
        // The first entry of a character wins.
        tiles_.emplace(text[0], std::move(tile));
    }
}

MapBaker::Marker MapBaker::MarkerKind(const std::string& text, const std::string& place) {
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

void MapBaker::ReadGrid(const boost::json::object& root) {
    const auto* ascii = root.if_contains("ascii");
    if (ascii == nullptr) read_.Fail("/map", "a map needs its tile grid (ascii)");
    const std::string text = read_.Text(*ascii, "/map/ascii");
    layout_->tiledMapData = text;
    std::size_t start = 0;
    // Blank lines inside the text stay as rows, because dropping one would shift the rows below
    // it. Blank rows at the end are removed, as they would move the centre of the grid.
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        rows_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
    if (rows_.empty()) read_.Fail("/map/ascii", "the tile grid is empty");
    // The longest row sets the width. Shorter rows count as open on their right side, since
    // `walls` starts out false in its full rectangle.
    for (const auto& row : rows_) columns_ = std::max(columns_, row.size());

    std::vector<std::vector<bool>> walls(rows_.size(), std::vector<bool>(columns_, false));
    for (std::size_t r = 0; r < rows_.size(); ++r)
        for (std::size_t c = 0; c < rows_[r].size(); ++c) {
            const char character = rows_[r][c];
            // A space is an empty cell even if the table has an entry for it.
            if (character == ' ') continue;
            auto found = tiles_.find(character);
            if (found == tiles_.end()) {
                // An unknown character takes the default view but gets neither a wall nor markers.
                // Without a default the bake stops here.
                if (defaultTile_.empty())
                    read_.Fail("/map/ascii", "Tile Not in Set: " + std::string(1, character) + " (row " +
                                                 std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                                                 ") and the table has no defaultTile");
                // The set lets a character through once, so a tile used in a hundred cells gives
                // one warning.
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
        // Columns run along y and rows along x. With 4 rows, 6 columns and a tile size of 2, a
        // rectangle of 3 columns and 1 row at cell (0, 0) has corners (4, 6) and (2, 0), hence
        // center (3, 3), halfX 1 and halfY 3.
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

// Gives the corner of a cell nearest the grid's top left; both coordinates fall as row and column
// grow. One past the last row and column gives the opposite corner of the grid.
Point2 MapBaker::Corner(double column, double row) const {
    return {(static_cast<double>(rows_.size()) / 2 - row) * tileSize_,
            (static_cast<double>(columns_) / 2 - column) * tileSize_};
}

void MapBaker::Place(Marker marker, Point2 at) {
    switch (marker) {
    case Marker::DeathmatchSpawn:
        markers_.deathmatchSpawns.push_back({{Fixed(at)}});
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
    // There is one player spawn, so a later one replaces an earlier one.
    case Marker::PlayerSpawn:
        playerSpawn_ = {at, 0};
        return;
    }
}

void MapBaker::TeamSpawn(std::size_t team, Point2 at) {
    markers_.teamSpawns.push_back({{Fixed(at)}, static_cast<std::int32_t>(team)});
}

} // namespace bake
