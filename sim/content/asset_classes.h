#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/content/field_table.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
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

/// Appends the class T to `classes` under `name`; an abstract class is left out.
template <class T>
void AddAssetClass(std::vector<AssetClass>& classes, const std::string& name) {
    if constexpr (!std::is_abstract_v<T>) {
        static_assert(std::is_constructible_v<T, std::string, std::string>, "An asset is made from GUID and name");
        AssetClass added;
        added.name = name;
        added.create = [](std::string guid, std::string assetName) {
            return std::make_shared<T>(std::move(guid), std::move(assetName));
        };
        added.fields = &FieldsOf<T>();
        added.object = [](kit::Asset& asset) -> void* { return &dynamic_cast<T&>(asset); };
        added.is = [](const kit::Asset& asset) { return typeid(asset) == typeid(T); };
        classes.push_back(std::move(added));
    }
}

/// The content class of a behaviour row, appended to the `classes` in scope: the class of the row's name, which
/// derives from its row's base.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_ADD_BEHAVIOR_CLASS(Name, ...)                                                                              \
    static_assert(std::is_base_of_v<Name##Base, Name>, #Name " derives from " #Name "Base");                           \
    AddAssetClass<Name>(classes, #Name);
// NOLINTEND(bugprone-macro-parentheses)

/// Every content class, by name.
[[nodiscard]] const std::vector<AssetClass>& AssetClasses();
/// The class of this name, or null.
[[nodiscard]] const AssetClass* FindAssetClass(std::string_view name);
/// The class of this asset, or null when it is of none of the content classes.
[[nodiscard]] const AssetClass* ClassOf(const kit::Asset& asset);

} // namespace sim
