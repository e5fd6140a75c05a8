#pragma once

#include "platform/kit/assets/asset_registry.h"

#include <cstdint>
#include <string_view>

namespace client {

/// The asset of a registry with this GUID, or null; unlike `AssetRegistry::ByGuid` a miss is not logged, for the
/// look-ups where a miss is the usual answer (a view that is only a template).
[[nodiscard]] inline kit::Asset* FindAssetQuietly(const kit::AssetRegistry& registry, std::string_view guid) {
    for (std::size_t id = 1; id <= registry.Count() && !guid.empty(); ++id)
        if (kit::Asset* asset = registry.ById(static_cast<std::int32_t>(id)); asset != nullptr && asset->Guid() == guid)
            return asset;
    return nullptr;
}

} // namespace client
