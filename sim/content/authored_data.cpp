/*
 * Finds a layout character's view by linear search, in which an entry whose text is not exactly
 * one char long never matches.
 */
#include "sim/content/authored_data.h"

#include "platform/kit/log.h"

namespace sim {

const std::string& MapTileAssetList::GetViewFromChar(char asciiChar) const {
    for (const MapTileAsset& tile : mapTileAssets)
        if (tile.asciiChar.size() == 1 && tile.asciiChar[0] == asciiChar) return tile.view;
    kit::Log::Warn(kit::Format("Tile Not in Set: {0}", std::string(1, asciiChar)));
    return defaultTile;
}

} // namespace sim
