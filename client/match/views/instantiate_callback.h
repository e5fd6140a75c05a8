#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <string_view>

namespace client {

/// Leaves a copy of its own object behind in the world when an animation on that object reaches its event
/// "Instantiate": the copy has no parent, so it stays where the original was while the original moves on (a dash
/// leaves its afterimages so). A button's actions can call `Instantiate` too. The copy starts its own animator
/// afresh; an emitter that should not copy itself again is driven from outside its object.
class InstantiateCallback : public engine::Component {
public:
    /// Builds an unparented copy of this component's object at its world position, rotation and scale.
    void Instantiate();

    BOOST_DESCRIBE_CLASS(InstantiateCallback, (), (Instantiate), (), ())

protected:
    void OnAnimationEvent(std::string_view name) override;
};

} // namespace client
