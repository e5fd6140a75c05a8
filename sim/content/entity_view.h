#pragma once

#include "platform/kit/assets/asset.h"

#include <boost/describe.hpp>

namespace sim {

/// The view of an entity as the simulation names it: an asset whose GUID is the view's name ("heroes/tarvick",
/// "EmptyView"), so that frame state holds a view as a numeric id that every peer gives the same view. The client
/// finds the view template by that name.
class EntityView final : public kit::Asset {
public:
    using kit::Asset::Asset;
};

BOOST_DESCRIBE_STRUCT(EntityView, (), ())

} // namespace sim
