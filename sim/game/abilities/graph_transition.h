#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/state/asset_types.h"
#include "sim/state/kind_fields.h"

#include <boost/describe.hpp>

namespace sim {

/// The guard of one outgoing transition of an ability node. Guards only read state.
class AbilityGraphTransition : public kit::Asset {
public:
    using kit::Asset::Asset;

    /// Whether the transition fires this tick; `pressed` is the flag the ability slot received.
    [[nodiscard]] virtual bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state,
                                         bool pressed) = 0;
    /// Refuses a guard that would ask itself again (a cycle of negations): throws std::invalid_argument naming the
    /// asset and the field.
    virtual void Validate() const {}
};

BOOST_DESCRIBE_STRUCT(AbilityGraphTransition, (), ())

} // namespace sim
