#pragma once

#include "platform/kit/assets/asset.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit {

/// An asset that exists but is not of the type asked for: an error of the data.
class AssetTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Holds the loaded assets of a match: by numeric id (an array look-up) and by GUID.
///
/// Ids are given in the order in which assets are added, from 1, so every peer that loads the same assets in the
/// same order gives them the same ids. The registry that the simulation resolves references through is the
/// active one; a registry stops being active when it is destroyed, so no reference resolves into a freed one.
class AssetRegistry {
public:
    AssetRegistry() = default;
    ~AssetRegistry();
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    /// Takes the asset and gives it the next id; throws std::invalid_argument for a null asset, one that is already
    /// in a registry, or a GUID that is taken.
    std::int32_t Add(std::shared_ptr<Asset> asset);
    /// The asset with this id; null for 0 and for ids no asset has.
    [[nodiscard]] Asset* ById(std::int32_t id) const;
    /// The asset with this GUID; null for an empty GUID, and null with an error log line for a GUID no asset has.
    [[nodiscard]] Asset* ByGuid(std::string_view guid) const;
    /// The shared owner, for weak handles; null when there is none.
    [[nodiscard]] std::shared_ptr<Asset> Shared(std::int32_t id) const;
    [[nodiscard]] std::size_t Count() const { return assets_.size(); }

    /// The asset with this id as a T, null when there is none; throws AssetTypeError when it is another type.
    template <class T>
    [[nodiscard]] T* Find(std::int32_t id) const {
        return Cast<T>(ById(id));
    }
    /// The asset with this GUID as a T, null when there is none; throws AssetTypeError when it is another type.
    template <class T>
    [[nodiscard]] T* FindByGuid(std::string_view guid) const {
        return Cast<T>(ByGuid(guid));
    }

    /// Makes this the registry that references resolve through, until another is made active or it is destroyed.
    void Activate() { active_ = this; }
    /// The active registry, or null.
    [[nodiscard]] static AssetRegistry* Active() { return active_; }

private:
    template <class T>
    static T* Cast(Asset* asset) {
        if (asset == nullptr) return nullptr;
        if (auto* typed = dynamic_cast<T*>(asset)) return typed;
        ThrowTypeError(*asset);
    }
    [[noreturn]] static void ThrowTypeError(const Asset& asset);

    /// Hashes GUIDs as views, so that a lookup by `std::string_view` makes no string.
    struct GuidHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view guid) const noexcept { return std::hash<std::string_view>{}(guid); }
    };

    std::vector<std::shared_ptr<Asset>> assets_;
    std::unordered_map<std::string, std::int32_t, GuidHash, std::equal_to<>> byGuid_;
    static inline AssetRegistry* active_ = nullptr;
};

} // namespace kit
