/*
 * Keeps assets in a vector, where position plus one is the id, with a map from GUID to id beside
 * it. Adding fills both, and a GUID lookup goes through the map to the id and then to the vector.
 * Ids belong to one registry, while class numbers are shared by every registry in the process.
 */
#include "platform/kit/assets/asset_registry.h"

#include "platform/kit/log.h"

#include <mutex>
#include <typeindex>

namespace kit {

AssetRegistry::~AssetRegistry() {
    // Another registry may have been made active since; that one stays active.
    if (active_ == this) active_ = nullptr;
}

std::int32_t AssetRegistry::Add(std::shared_ptr<Asset> asset) {
    if (!asset) throw std::invalid_argument("AssetRegistry: null asset");
    if (asset->id_ != 0) throw std::invalid_argument("AssetRegistry: asset already registered");
    // The checks come before the first change, so a refused asset leaves the registry as it was.
    // Empty GUIDs are not entered, so several assets may go without one.
    if (!asset->Guid().empty() && byGuid_.contains(asset->Guid()))
        throw std::invalid_argument(Format("AssetRegistry: GUID {0} is taken", asset->Guid()));
    const auto id = static_cast<std::int32_t>(assets_.size() + 1);
    asset->id_ = id;
    asset->classIndex_ = ClassIndex(*asset);
    if (!asset->Guid().empty()) byGuid_.emplace(asset->Guid(), id);
    assets_.push_back(std::move(asset));
    return id;
}

Asset* AssetRegistry::ByGuid(std::string_view guid) const {
    if (guid.empty()) return nullptr;
    const auto found = byGuid_.find(guid);
    if (found == byGuid_.end()) {
        Log::Error(Format("Asset with GUID {0} not found", guid));
        return nullptr;
    }
    return ById(found->second);
}

std::shared_ptr<Asset> AssetRegistry::Shared(std::int32_t id) const {
    if (id <= 0 || static_cast<std::size_t>(id) > assets_.size()) return nullptr;
    return assets_[static_cast<std::size_t>(id - 1)];
}

std::int32_t AssetRegistry::ClassIndex(const Asset& asset) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::int32_t> indexes;
    const std::lock_guard lock(mutex);
    // The size is taken before the insertion, so the first class gets 0 and the next 1; a class
    // already listed keeps its number.
    return indexes.try_emplace(std::type_index(typeid(asset)), static_cast<std::int32_t>(indexes.size())).first->second;
}

void AssetRegistry::ThrowTypeError(const Asset& asset) {
    throw AssetTypeError(Format("Asset {0} is a {1}, not of the type asked for", asset.Guid(), asset.ClassName()));
}

} // namespace kit
