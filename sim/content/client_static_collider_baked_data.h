#pragma once

#include "platform/kit/assets/asset.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace sim {

/// A map static collider's index as the map bake wrote it, kept for client-side data that names a collider. It is
/// made only by the map bake, from a collider's `clientBakedData`, and follows the collider wherever the map's
/// colliders move it; the simulation never reads it.
class ClientStaticColliderBakedData final : public kit::Asset {
public:
    using kit::Asset::Asset;
    std::int32_t staticColliderIdx = -1; ///< -1 until the bake gives it the collider's index.
};
BOOST_DESCRIBE_STRUCT(ClientStaticColliderBakedData, (), (staticColliderIdx))

} // namespace sim
