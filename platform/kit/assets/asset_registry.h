#pragma once

#include "platform/kit/assets/asset.h"

#include <array>
#include <atomic>
#include <cstdint>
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
    [[nodiscard]] Asset* ById(std::int32_t id) const {
        if (id <= 0 || static_cast<std::size_t>(id) > assets_.size()) return nullptr;
        return assets_[static_cast<std::size_t>(id - 1)].get();
    }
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
    /// The asset with this id as a T; null when there is none or it is of another type.
    template <class T>
    [[nodiscard]] T* TryFind(std::int32_t id) const {
        return As<T>(ById(id));
    }
    /// The asset as a T, or null (also for null). Cheap once an asset of its class has been asked about: the
    /// answer is remembered per class of asset and type asked for.
    template <class T>
    [[nodiscard]] static T* As(Asset* asset) {
        if (asset == nullptr) return nullptr;
        if constexpr (requires { static_cast<T*>(asset); }) {
            const std::int32_t index = asset->classIndex_;
            if (index >= 0 && index < RememberedClasses) {
                std::atomic<std::uint8_t>& known = kinship_<T>[static_cast<std::size_t>(index)];
                std::uint8_t is = known.load(std::memory_order_relaxed);
                if (is == Unknown) {
                    is = dynamic_cast<T*>(asset) != nullptr ? IsA : IsNotA;
                    known.store(is, std::memory_order_relaxed);
                }
                return is == IsA ? static_cast<T*>(asset) : nullptr;
            }
        }
        return dynamic_cast<T*>(asset);
    }

    /// Makes this the registry that references resolve through, until another is made active or it is destroyed.
    void Activate() { active_ = this; }
    /// The active registry, or null.
    [[nodiscard]] static AssetRegistry* Active() { return active_; }

private:
    /// Classes whose kinship to each asked-for type is remembered; assets of later classes are cast each time.
    static constexpr std::int32_t RememberedClasses = 512;
    enum : std::uint8_t { Unknown = 0, IsA = 1, IsNotA = 2 };
    /// Per asked-for type T, per asset class: whether an asset of that class is a T. Lookups by id run in every
    /// tick for every behaviour slot, and a cast across the class tree costs far more than the hook it finds.
    template <class T>
    static inline std::array<std::atomic<std::uint8_t>, RememberedClasses> kinship_{};

    template <class T>
    static T* Cast(Asset* asset) {
        if (asset == nullptr) return nullptr;
        if (T* typed = As<T>(asset)) return typed;
        ThrowTypeError(*asset);
    }
    /// The small number of an asset's class, the same for every asset of that class in this process.
    static std::int32_t ClassIndex(const Asset& asset);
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
