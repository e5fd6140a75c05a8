#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/physics/convex_polygon.h"
#include "platform/kit/physics/static_collider_index.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

/// A baked convex polygon, named by its asset id from the bodies and colliders that use it.
class PolygonAsset : public Asset {
public:
    using Asset::Asset;
    ConvexPolygon2D Polygon;
};

/// A baked map as the simulation sees it: its static colliders, in collider-index order, and the GUID of the
/// game's own data asset for the map.
class Map : public Asset {
public:
    struct StaticCollider {
        std::string Name;
        /// GUID of the asset linked to the collider (a behaviour for the colliders that have one); may be empty.
        std::string AssetGuid;
        StaticCollider2D Collider;
    };

    using Asset::Asset;

    std::vector<StaticCollider> StaticColliders;
    std::string UserAssetGuid;

    /// The colliders placed for the physics, built on first use and shared by every frame of the map.
    [[nodiscard]] const StaticColliderIndex& Index(const PolygonLookup& polygons) const {
        std::call_once(indexOnce_, [this, &polygons] {
            std::vector<StaticCollider2D> colliders;
            colliders.reserve(StaticColliders.size());
            for (const auto& collider : StaticColliders) colliders.push_back(collider.Collider);
            index_ = std::make_unique<StaticColliderIndex>(colliders, polygons);
        });
        return *index_;
    }

private:
    mutable std::once_flag indexOnce_;
    mutable std::unique_ptr<StaticColliderIndex> index_;
};

} // namespace kit
