#pragma once

#include "sim/behaviours/framework/behavior_binding.h"

#include <boost/describe.hpp>

/// The plainest behaviour: it occupies a slot for its configured time, so that other code can find it by its
/// template's GUID, and is then removed by the framework's duration step.
namespace sim {

class DoNothing : public DoNothingBase {
public:
    using DoNothingBase::DoNothingBase;
    SIM_TYPED_HOOKS(DoNothingBase)

    DurationTemplate duration;

protected:
    void Reset(Behavior* slot, Behavior_DoNothing* state, Object parent) override {
        (void)slot, (void)parent;
        if (state != nullptr) state->Duration.Initialize(duration);
    }
};

BOOST_DESCRIBE_STRUCT(DoNothing, (), (duration))

} // namespace sim
