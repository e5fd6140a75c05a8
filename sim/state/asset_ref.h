#pragma once

#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/bit_stream.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

/// Throws NullReferenceError: no registry is active, so no asset can be found.
[[noreturn]] void ThrowNoActiveRegistry();

/// The registry that simulation references resolve through: the active one. Throws NullReferenceError when no
/// registry is active, since no asset can be found then.
[[nodiscard]] inline const kit::AssetRegistry& Assets() {
    const kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    if (registry == nullptr) ThrowNoActiveRegistry();
    return *registry;
}

#pragma pack(push, 4)
/// A reference to an asset of type X inside frame state: its registry id, 4 bytes; 0 names no asset.
template <class X>
struct AssetRef {
    std::int32_t _id = 0;

    constexpr AssetRef() = default;
    constexpr explicit AssetRef(std::int32_t id) : _id(id) {}
    /// The asset's id, or 0 for null.
    AssetRef(const X* asset) : _id(asset != nullptr ? asset->Id() : 0) {} // NOLINT(google-explicit-constructor)

    /// The asset with this id, null for 0; throws kit::AssetTypeError when that asset is not an X.
    [[nodiscard]] X* Asset() const { return _id == 0 ? nullptr : Assets().template Find<X>(_id); }
    void SetAsset(const X* asset) { _id = asset != nullptr ? asset->Id() : 0; }

    friend constexpr bool operator==(AssetRef a, AssetRef b) = default;
    [[nodiscard]] constexpr std::int32_t GetHashCode() const { return _id; }
    static void Serialize(AssetRef* ref, kit::BitStream& stream) { stream.Serialize(ref->_id); }
};
#pragma pack(pop)

/// A link to an asset of type X by GUID, as assets and the match configuration name one another.
template <class X>
struct Link {
    std::optional<std::string> Guid;

    /// The asset with this GUID; null for no GUID, and null with the registry's error line for an unknown one.
    [[nodiscard]] X* Instance() const { return Guid ? Assets().template FindByGuid<X>(*Guid) : nullptr; }
    friend bool operator==(const Link&, const Link&) = default;
};

} // namespace sim
