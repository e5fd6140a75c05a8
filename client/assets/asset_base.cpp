/*
 * Keeps a container's baked client data as JSON and sets a single field from text, turning an
 * unknown field or a value that does not fit into a logged warning and false.
 */
#include "client/assets/asset_base.h"

#include "platform/engine/data/field_table.h"
#include "platform/engine/platform/logger.h"

#include <algorithm>

namespace client {

void AssetBase::ReadClientData(const boost::json::object& client) {
    client_ = client;
}

bool AssetBase::SetClientField(const std::vector<std::string>& path, const std::string& value) {
    auto [fields, object] = ClientFields();
    // `path` must hold at least one part. A container that does not override ClientFields has a
    // null table and refuses here.
    if (fields == nullptr || fields->Find(path.front()) == nullptr) {
        engine::Logger::Warn("Could not find a field called " + path.front());
        return false;
    }
    // The field table names list entries with brackets: "levels[2].reward".
    std::string joined;
    for (const auto& part : path) {
        // Digits alone mean a list index, joined without a dot: {"levels", "2", "reward"} becomes
        // levels[2].reward.
        const bool index =
            !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        joined += index ? "[" + part + "]" : (joined.empty() ? "" : ".") + part;
    }
    try {
        engine::SetFieldFromText(*fields, object, joined, value);
        return true;
    } catch (const std::exception& error) {
        engine::Logger::Warn(error.what());
        return false;
    }
}

} // namespace client
