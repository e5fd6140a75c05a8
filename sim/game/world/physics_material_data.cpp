#include "sim/game/world/physics_material_data.h"

#include "sim/game/world/linked_asset.h"

namespace sim {

kit::PhysicsMaterial MaterialOf(const Link<PhysicsMaterialData>& link) {
    const PhysicsMaterialData* data = LinkedAsset(link);
    return data != nullptr ? data->material : kit::PhysicsMaterial{};
}

std::int32_t ViewNamed(const std::optional<std::string>& viewName) {
    if (!viewName || viewName->empty() || kit::AssetRegistry::Active() == nullptr) return 0;
    const kit::Asset* view = kit::AssetRegistry::Active()->ByGuid(*viewName);
    return view != nullptr ? view->Id() : 0;
}

} // namespace sim
