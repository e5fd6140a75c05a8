#pragma once

#include "client/assets/asset_base.h"
#include "sim/game/abilities/caster_effects.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {
class Frame;
}

/// The client container of a map static collider's baked data: client code names a collider of the map through
/// it, as effects do through the simulation asset, so that a reordered map moves nothing but the baked index.
namespace client {

class StaticColliderBakedDataAsset final : public AssetOf<sim::StaticColliderBakedData> {
public:
    using AssetOf::AssetOf;

    /// The container with this GUID, or null when no loaded asset is a collider's baked data.
    [[nodiscard]] static const StaticColliderBakedDataAsset* Find(std::string_view guid);

    /// The collider's index in the map's static colliders, as the map bake wrote it.
    [[nodiscard]] std::int32_t StaticColliderIdx() const { return Settings().staticColliderIdx; }
    /// Whether the collider carries an active behaviour in `frame`; false for an index beyond the frame's slots.
    [[nodiscard]] bool CarriesBehaviour(const sim::Frame& frame) const;
};

/// Registers the container for its simulation class, where no other container is registered.
void RegisterStaticColliderBakedData();

} // namespace client
