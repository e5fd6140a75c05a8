#pragma once

#include "platform/kit/assets/asset_registry.h"

#include <memory>

namespace kit {

/// A handle on an asset that does not keep it alive and reads as missing once the asset is gone.
template <class T>
class WeakAsset {
public:
    WeakAsset() = default;
    /// A handle on the registry's asset with this id; empty when there is none or it is not a T.
    WeakAsset(const AssetRegistry& registry, std::int32_t id) {
        auto shared = registry.Shared(id);
        if (std::dynamic_pointer_cast<T>(shared)) asset_ = shared;
    }
    explicit WeakAsset(const std::shared_ptr<T>& asset) : asset_(asset) {}

    /// The asset while it lives, else null.
    [[nodiscard]] std::shared_ptr<T> Lock() const { return std::dynamic_pointer_cast<T>(asset_.lock()); }
    [[nodiscard]] bool Expired() const { return asset_.expired(); }
    void Reset() { asset_.reset(); }

private:
    std::weak_ptr<Asset> asset_;
};

} // namespace kit
