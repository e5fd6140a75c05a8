#pragma once

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/graphics/particle_emitter.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/entities.h"
#include "sim/state/entity_ref.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace client {

class EntityViewRoot;

/// The small components that views of entities carry to follow the simulation: each finds its entity through the
/// `EntityViewRoot` of its object (or a parent) and reads the current frame, doing nothing while the entity is gone.

/// A cue on a behaviour's view that hides with its hero: shown while the hero is out of brushes or hiding but
/// visible to the viewer (the focused mind, else the local one).
class HideWhenCharacterHides : public engine::Component {
public:
    [[nodiscard]] bool Shown() const { return shown_; }
    BOOST_DESCRIBE_CLASS(HideWhenCharacterHides, (), (), (), ())

protected:
    void Update() override;

private:
    bool shown_ = true;
};

/// Shrinks an object toward `minimumScale` as its entity's lifetime runs out.
class ScaleToLifetimeRemaining : public engine::Component {
public:
    float minimumScale = 0.1f;
    BOOST_DESCRIBE_CLASS(ScaleToLifetimeRemaining, (), (minimumScale), (), ())

    /// The scale at a remaining share (clamped to 0..1) of the lifetime.
    [[nodiscard]] glm::vec3 ScaleAt(float remainingShare) const;

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 initialScale_{1.0f};
};

/// Grows an object with its entity's damage over the authored damage: `minimum` at the base damage.
class ScaleToDamage : public engine::Component {
public:
    float multiplier = 0.1f;
    float minimum = 0.1f;
    BOOST_DESCRIBE_CLASS(ScaleToDamage, (), (multiplier, minimum), (), ())

    /// The scale factor for a damage ratio (current over authored).
    [[nodiscard]] float FactorAt(float ratio) const { return minimum + multiplier * (ratio - 1); }

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 initialScale_{1.0f};
};

/// Shrinks a shield's view with what is left of its pool on the behaviour's parent: the pool named `resource`.
class ScaleToShieldRemaining : public engine::Component {
public:
    float minimumScale = 0.1f;
    std::string resource; ///< The pool's GUID.
    BOOST_DESCRIBE_CLASS(ScaleToShieldRemaining, (), (minimumScale, resource), (), ())

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 initialScale_{1.0f};
};

/// The view of a hiding area (a brush, a cloud): while the viewer (the focused mind, else the local one) has
/// revealed it, its meshes take the `transparent` material, so that the viewer sees who hides inside; otherwise
/// each keeps its own. Without an authored list it takes every mesh below it.
class HideCharactersView : public engine::Component {
public:
    engine::Material transparent;
    std::vector<engine::Handle<engine::MeshRenderer>> meshRenderers;
    BOOST_DESCRIBE_CLASS(HideCharactersView, (), (transparent, meshRenderers), (), ())

    /// The hiding behaviour's state on the view's entity; none when it has none.
    [[nodiscard]] sim::EntityRef SimStateRef() const;
    [[nodiscard]] bool Transparent() const { return transparent_; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Material> defaultMaterials_;
    bool transparent_ = false;
};

/// Tints the particles of an area left on the ground (a patch, a splash) in its caster's player colour, once when
/// it starts; `systems` names the emitters (every emitter below it when empty). Warns and leaves them as authored
/// when the area has no caster.
class AoeParticleColor : public engine::Component {
public:
    std::vector<engine::Handle<engine::ParticleEmitter>> systems;
    BOOST_DESCRIBE_CLASS(AoeParticleColor, (), (systems), (), ())

    [[nodiscard]] bool Tinted() const { return tinted_; }

protected:
    void Start() override;

private:
    bool tinted_ = false;
};

/// Switches its object off when the game ends.
class DisableOnGameEnd : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(DisableOnGameEnd, (), (), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<kit::Subscription> events_;
};

/// Registers the components above for the view templates.
void RegisterEntityBoundViews();
/// Gives a new entity view the components its entity calls for, with the entity's frame current: a behaviour's
/// view on a hero hides with the hero; a spawned object goes when the game ends, shrinks as its lifetime runs out
/// when it lies still, and grows when its hit grows over time.
void AttachEntityBoundViews(engine::Object& view, sim::Entity& entity);

/// The entity of the nearest `EntityViewRoot` on an object or its parents; none without one.
sim::EntityRef EntityOfView(const engine::Object& object);

} // namespace client
