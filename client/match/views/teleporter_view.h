#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

namespace sim {
class Frame;
struct Behavior_Teleporter;
} // namespace sim

namespace client {

/// The view of a teleporter pad in a running match: its animation shows how long ago the pad last sent someone,
/// in units of the animation's own length, through the animator's float "normalized time". The pad's static
/// collider carries the teleporter behaviour; this component knows that collider by its index.
class TeleporterView : public engine::Component {
public:
    /// The animator parameter that the pad's animation follows.
    static constexpr std::string_view NormalizedTime = "normalized time";

    /// The pad collider's index in the map's static colliders.
    std::int32_t staticColliderIdx = -1;
    /// Where the pad sends characters, on the ground.
    glm::vec3 teleportTo{0.0f};

    /// The teleporter behaviour's state of this pad in `frame`; null when the pad's slot holds no teleporter.
    [[nodiscard]] const sim::Behavior_Teleporter* SimState(sim::Frame& frame) const;
    /// Sets "normalized time" to the seconds since the last teleport over the length of the animator's current
    /// state on layer 0; does nothing without a teleporter state or an animator with that parameter.
    void UpdateAnimatorParameters(sim::Frame& frame);

protected:
    void Update() override;

private:
    /// The animator of this object or its children that has the parameter, found once.
    engine::Animator* Animator();

    engine::Handle<engine::Animator> animator_;
    bool searched_ = false;
};

} // namespace client
