#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <memory>

namespace engine {
class Object;
class World;
struct Controller;
} // namespace engine

namespace client {

/// The mark that flashes over a touch button pressed while its ability cools down: a red ring that widens and
/// fades, played by the animator on its object; the clip's event "Destroy" removes the mark through its
/// `DestroyCallback`. The overlay draws each mark from its object's scale (the ring's size against the button) and
/// `alpha`.
class CooldownMark : public engine::Component {
public:
    static constexpr float Seconds = 0.45f; ///< How long a mark plays.
    float alpha = 1;                        ///< Opacity, 0 to 1; animated.

    /// The inactive original of a mark under `parent`; each press on cooldown copies it.
    static engine::Object& CreateView(engine::World& world, engine::Object& parent);
    /// The mark's animation: the ring grows from 0.9 to 1.35 of the button while its opacity falls to 0.
    static std::shared_ptr<const engine::Controller> Controller();

    BOOST_DESCRIBE_CLASS(CooldownMark, (), (alpha), (), ())
};

} // namespace client
