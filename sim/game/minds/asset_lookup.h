#pragma once

#include "platform/kit/assets/asset_registry.h"
#include "sim/state/asset_ref.h"

/// Lookups of assets named by data that peers send: a name of the wrong type counts as no asset rather than
/// an error, so that one peer's bad data cannot stop the others' tick.
namespace sim {

/// The linked asset as a T; null for no link, an unknown GUID or an asset of another type.
template <class T>
[[nodiscard]] T* TryInstance(const Link<T>& link) {
    if (!link.Guid || kit::AssetRegistry::Active() == nullptr) return nullptr;
    return kit::AssetRegistry::As<T>(kit::AssetRegistry::Active()->ByGuid(*link.Guid));
}

/// The referenced asset as a T; null for 0, an unknown id or an asset of another type.
template <class T>
[[nodiscard]] T* TryAsset(AssetRef<T> ref) {
    if (ref._id == 0 || kit::AssetRegistry::Active() == nullptr) return nullptr;
    return kit::AssetRegistry::Active()->TryFind<T>(ref._id);
}

} // namespace sim
