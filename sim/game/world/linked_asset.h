#pragma once

#include "platform/kit/assets/asset_registry.h"
#include "sim/state/asset_ref.h"

/// Lookups of assets that frame state and asset data name: a name of the wrong type counts as no asset rather
/// than an error, so that bad data from one peer cannot stop the tick of the others.
namespace sim {

/// The linked asset as a T; null for no link, an unknown GUID or an asset of another type.
template <class T>
[[nodiscard]] T* LinkedAsset(const Link<T>& link) {
    if (!link.Guid || link.Guid->empty() || kit::AssetRegistry::Active() == nullptr) return nullptr;
    return kit::AssetRegistry::As<T>(kit::AssetRegistry::Active()->ByGuid(*link.Guid));
}

/// The referenced asset as a T; null for 0, an unknown id or an asset of another type.
template <class T>
[[nodiscard]] T* ReferencedAsset(AssetRef<T> ref) {
    if (ref._id == 0 || kit::AssetRegistry::Active() == nullptr) return nullptr;
    return kit::AssetRegistry::Active()->TryFind<T>(ref._id);
}

} // namespace sim
