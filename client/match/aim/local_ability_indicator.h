#pragma once

#include "client/match/controls/ability_aim.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "sim/state/entities.h"

#include <glm/glm.hpp>

namespace engine {
class LineRenderer;
class Object;
class World;
} // namespace engine

namespace client {

class CharacterManager;

/// The local player's aiming preview of one active ability: where it will go and how far. It reads the aim
/// from the mind's input in the predicted frame, so it shows exactly what the simulation receives.
class LocalAbilityIndicator : public engine::Component {
public:
    /// A new preview object for the ability's aim data (not parented).
    static LocalAbilityIndicator& Create(engine::World& world, const AbilityAim& aim);

    virtual void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t ability);
    virtual void UpdateIndicator(sim::Character* hero);
    /// Whether this preview takes over another state of the same ability; the base never does.
    virtual bool TransitionTo(sim::Character* hero, std::int32_t ability);
    /// Ends the preview and destroys its object.
    virtual void IndicatorComplete(sim::Character* hero);

    /// The unit aim of the hero's mind this tick, (0, 1) when it has none.
    static kit::FPVector2 AimOf(sim::Character* hero);
    [[nodiscard]] glm::vec3 Target() const { return target_; }

    AbilityAim aim;

protected:
    engine::Handle<CharacterManager> owner_;
    engine::Handle<engine::LineRenderer> line_;
    engine::Handle<engine::Object> marker_;
    std::int32_t ability_ = 0;
    glm::vec3 target_{0.0f};
    bool initialPositionSet_ = false;
};

} // namespace client
