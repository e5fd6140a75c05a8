#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

namespace client {

/// Keeps its object out of the way of a player who has not yet learned the controls and chosen a name: when
/// it starts with the backend ready, the object stays active only once both steps are done. Before the
/// backend is ready nothing is decided.
class DisableDuringWalkthrough : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(DisableDuringWalkthrough, (), (), (), ())

protected:
    void Start() override;
};

} // namespace client
