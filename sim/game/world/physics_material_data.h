#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/physics/body.h"
#include "sim/state/asset_ref.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace sim {

/// A physics material as an asset, so that heroes and spawned objects can link one by GUID.
class PhysicsMaterialData final : public kit::Asset {
public:
    using kit::Asset::Asset;
    kit::PhysicsMaterial material;
};

BOOST_DESCRIBE_STRUCT(PhysicsMaterialData, (), (material))

/// The linked material, or the default material (none) for an empty or unknown link.
[[nodiscard]] kit::PhysicsMaterial MaterialOf(const Link<PhysicsMaterialData>& link);
/// The same by the material's GUID, which makes no copy of it.
[[nodiscard]] kit::PhysicsMaterial MaterialOf(const std::optional<std::string>& guid);

/// The view asset id named by a view name (the view resource's GUID); 0 for none or an unknown name.
[[nodiscard]] std::int32_t ViewNamed(const std::optional<std::string>& viewName);

} // namespace sim
