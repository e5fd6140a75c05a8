#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/fp_vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

/// A baked map as the simulation sees it: its static colliders, in collider-index order, and the GUID of the
/// game's own data asset for the map.
class Map : public Asset {
public:
    struct StaticCollider {
        std::string Name;
        /// GUID of the asset linked to the collider (a behaviour for the colliders that have one); may be empty.
        std::string AssetGuid;
        FPVector2 Position;
        FP Rotation;
        bool IsTrigger = false;
        std::int32_t Layer = 0;
    };

    using Asset::Asset;

    std::vector<StaticCollider> StaticColliders;
    std::string UserAssetGuid;
};

} // namespace kit
