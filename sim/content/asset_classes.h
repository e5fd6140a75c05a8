#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/content/field_table.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

/// One class of asset that content may hold: how to make an asset of it and where its fields are. The table
/// holds every concrete simulation asset class and the kit's baked map and polygon.
struct AssetClass {
    std::string name;
    /// A new asset of the class with this GUID and name, its fields at their defaults.
    std::function<std::shared_ptr<kit::Asset>(std::string guid, std::string name)> create;
    const FieldTable* fields = nullptr;
    /// The address that `fields` reads from: the asset as its own class. The asset must be of the class.
    std::function<void*(kit::Asset& asset)> object;
    /// Whether the asset is of exactly this class.
    std::function<bool(const kit::Asset& asset)> is;
    /// Completes an asset once its fields are read (a polygon computes what follows from its vertices); may be
    /// unset. Throws std::invalid_argument for values that cannot stand.
    std::function<void(kit::Asset& asset, ContentForm form)> finish;
};

/// Every content class, by name.
[[nodiscard]] const std::vector<AssetClass>& AssetClasses();
/// The class of this name, or null.
[[nodiscard]] const AssetClass* FindAssetClass(std::string_view name);
/// The class of this asset, or null when it is of none of the content classes.
[[nodiscard]] const AssetClass* ClassOf(const kit::Asset& asset);

} // namespace sim
