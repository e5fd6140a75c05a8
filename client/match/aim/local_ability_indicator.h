#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"
#include "platform/kit/physics/hit_list.h"
#include "sim/state/entities.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace sim {
class SpawnObject;
}

namespace client {

class CharacterManager;

/// A component on an indicator (or one of its active children) told when the indicator starts, each frame, and
/// when it ends.
class IAbilityIndicator {
public:
    virtual ~IAbilityIndicator() = default;
    virtual void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) = 0;
    virtual void UpdateIndicator(sim::Character* hero) = 0;
    virtual void IndicatorComplete(sim::Character* hero, std::int32_t nextState) = 0;
};

/// The local player's aiming preview of one active ability: where it will go and how far. It reads the aim
/// from the mind's input in the predicted frame, so it shows exactly what the simulation receives.
class LocalAbilityIndicator : public engine::Component {
public:
    /// The layer previews are drawn on: a camera of their own draws it over the arena, so walls and brushes never
    /// hide where an ability goes.
    static constexpr int IndicatorLayer = 8;
    /// Puts `root` and everything below it on `IndicatorLayer`.
    static void MoveToIndicatorLayer(engine::Object& root);

    /// Starts the preview for the graph state (its asset id) that named this view, owned by the hero's view.
    virtual void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state);
    /// Follows the hero's aim; once per rendered frame.
    virtual void UpdateIndicator(sim::Character* hero);
    /// Whether this preview takes over a new state; the base never does, so the character view replaces it.
    virtual bool TransitionTo(sim::Character* hero, std::int32_t state);
    /// Ends the preview and destroys its object; `nextState` is the state that follows (0: none).
    virtual void IndicatorComplete(sim::Character* hero, std::int32_t nextState);
    /// The graph state (asset id) the preview was started for; 0 before it starts.
    [[nodiscard]] std::int32_t State() const { return state_; }

    /// The unit aim of the hero's mind this tick; the hero's facing when it has none.
    static kit::FPVector2 AimOf(sim::Character* hero);
    /// The aim's drag this tick, 0 to 1; 0 without a mind.
    static kit::FP CastMagnitudeOf(sim::Character* hero);
    /// The layers (bit j for layer j) that objects on `layer` meet in the current frame's physics.
    static std::uint32_t LayerToCollisionMask(std::int32_t layer);
    /// Two parallel rays, half the width to each side of `origin`, along `direction` (passed on as it is) up to
    /// `distance`: `visit` gets every hit of the left ray, then every hit of the right one, until it answers false.
    /// The second ray is cast only once the first ray's hits are used up.
    static void RaycastWithWidth(kit::FPVector2 origin, kit::FPVector2 direction, kit::FP width, kit::FP distance,
                                 std::uint32_t layermask, const std::function<bool(const kit::QueryHit&)>& visit);
    /// Where the ability would spawn the object now: the spawn transform turned by the aim, with the aim's drag.
    static kit::FPVector2 GetSpawnPosition(sim::Character* hero, const sim::SpawnObject& spawnObject);
    /// The plane angle (radians) the spawned object would have, without the spawn's random noise.
    static kit::FP GetSpawnRotation(sim::Character* hero, const sim::SpawnObject& spawnObject);
    /// Places an object at that spawn pose on the ground.
    static void ApplySpawnTransform(sim::Character* hero, const sim::SpawnObject& spawnObject, engine::Object& target);
    /// The world rotation of a plane angle.
    static glm::quat PlaneRotation(kit::FP angle);
    /// The line from the hero and the marker this indicator moves, taken from its view.
    void UseParts(engine::LineRenderer* line, engine::Object* marker);
    [[nodiscard]] engine::LineRenderer* Line() const { return line_.Get(); }
    [[nodiscard]] engine::Object* Marker() const { return marker_.Get(); }

    glm::vec3 targetPosition{0.0f};  ///< Where the marker is heading.
    bool initialPositionSet = false; ///< False until the first update, which places the marker at once.

protected:
    /// The hook components on this object and its active children, looked up once.
    std::vector<IAbilityIndicator*>& Hooks();
    /// Moves this object toward `target` by at most `lerpSpeed` metres a second; jumps there when farther than
    /// `lerpMaxDist` or on the first update.
    void ChaseTarget(glm::vec3 target, float lerpSpeed, float lerpMaxDist);
    [[nodiscard]] glm::vec3 OwnerPosition(sim::Character* hero) const;

    engine::Handle<CharacterManager> owner_;
    engine::Handle<engine::LineRenderer> line_;
    engine::Handle<engine::Object> marker_;
    std::int32_t state_ = 0;

private:
    std::optional<std::vector<IAbilityIndicator*>> hooks_;
};

} // namespace client
