/*
 * Resolves optional GUIDs through the active asset registry into a physics material or a view id,
 * falling back to the default material or 0 when the GUID, the registry or the asset is missing.
 */
#include "sim/game/world/physics_material_data.h"

#include "sim/game/world/linked_asset.h"

namespace sim {

kit::PhysicsMaterial MaterialOf(const Link<PhysicsMaterialData>& link) {
    return MaterialOf(link.Guid);
}

kit::PhysicsMaterial MaterialOf(const std::optional<std::string>& guid) {
    if (!guid || guid->empty() || kit::AssetRegistry::Active() == nullptr) return {};
    const auto* data = kit::AssetRegistry::As<PhysicsMaterialData>(kit::AssetRegistry::Active()->ByGuid(*guid));
    return data != nullptr ? data->material : kit::PhysicsMaterial{};
}

std::int32_t ViewNamed(const std::optional<std::string>& viewName) {
    if (!viewName || viewName->empty() || kit::AssetRegistry::Active() == nullptr) return 0;
    const kit::Asset* view = kit::AssetRegistry::Active()->ByGuid(*viewName);
    // The asset's type is not checked, so the id of whatever asset has this GUID is returned.
    return view != nullptr ? view->Id() : 0;
}

} // namespace sim
