#pragma once

#include "client/match/lazy_get_component.h"
#include "client/match/views/entity_view_root.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/entities.h"
#include "sim/state/entity_ref.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace client {

class ShowHide;
class StaticCollider;

/// The small components that views of entities carry to follow the simulation: each finds its entity through the
/// `EntityViewRoot` of its object (or a parent) and reads the current frame, doing nothing while the entity is gone.

/// The base of the components below that read their entity every frame: the `EntityViewRoot` of their object or a
/// parent is looked up once and kept.
class EntityBoundView : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(EntityBoundView, (), (), (), ())

protected:
    /// The entity shown, or none without a view root.
    sim::EntityRef ViewedRef();
    /// The entity shown in the current frame; null without a frame or once it is gone.
    sim::Entity* Viewed();

    LazyGetComponent<EntityViewRoot> entityViewRoot = LazyGetComponent<EntityViewRoot>::InParent();
};

/// A cue on a behaviour's view that hides with its hero: shown while the hero is out of brushes or hiding but
/// visible to the viewer (the focused mind, else the local one). It shows and hides through the `ShowHide` on its
/// own object (one that switches its drawings when it has none).
class HideWhenCharacterHides : public EntityBoundView {
public:
    /// Its view root is on its own object.
    HideWhenCharacterHides() { entityViewRoot = LazyGetComponent<EntityViewRoot>::InSiblings(); }
    [[nodiscard]] bool Shown() const { return shown_; }
    BOOST_DESCRIBE_CLASS(HideWhenCharacterHides, (), (), (), ())

protected:
    void Update() override;

private:
    engine::Handle<ShowHide> showHide_;
    bool shown_ = true;
};

/// Shrinks an object toward `minimumScale` as its entity's lifetime runs out.
class ScaleToLifetimeRemaining : public EntityBoundView {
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
class ScaleToDamage : public EntityBoundView {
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

/// Shrinks a shield's view with what is left of its pool on the behaviour's parent: the pool whose template is the
/// `FPResourceAsset` named by `resource`.
class ScaleToShieldRemaining : public EntityBoundView {
public:
    float minimumScale = 0.1f;
    std::string resource; ///< The GUID of the pool's `FPResourceAsset`.
    BOOST_DESCRIBE_CLASS(ScaleToShieldRemaining, (), (minimumScale, resource), (), ())

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 initialScale_{1.0f};
};

/// The view of a hiding area (a brush, a cloud): while the viewer (the focused mind, else the local one) has
/// revealed it, its meshes take the `transparent` material, so that the viewer sees who hides inside; otherwise
/// each keeps its own. Without an authored list it takes every mesh below it. The area is the hiding behaviour
/// of its entity, or, for a brush of the arena, that of the `StaticCollider` on its object.
class HideCharactersView : public EntityBoundView {
public:
    /// The see-through look of a revealed area: a faint unlit veil.
    static engine::Material Veil();

    engine::Material transparent = Veil();
    std::vector<engine::Handle<engine::MeshRenderer>> meshRenderers;
    BOOST_DESCRIBE_CLASS(HideCharactersView, (), (transparent, meshRenderers), (), ())

    /// The hiding behaviour's state on the view's entity, else in its static collider's slot; none without one.
    [[nodiscard]] sim::EntityRef SimStateRef();
    [[nodiscard]] bool Transparent() const { return transparent_; }

protected:
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] const StaticCollider* Collider();

    std::vector<engine::Material> defaultMaterials_;
    engine::Handle<StaticCollider> staticCollider_;
    bool colliderLooked_ = false;
    bool transparent_ = false;
};

/// Tints the particles of an area left on the ground (a patch, a splash) in its caster's player colour, once when
/// it starts; `systems` names the emitters (every emitter below it when empty). Warns and leaves them as authored
/// when the area has no caster.
class AoeParticleColor : public EntityBoundView {
public:
    std::vector<engine::Handle<engine::ParticleEmitter>> systems;
    BOOST_DESCRIBE_CLASS(AoeParticleColor, (), (systems), (), ())

    [[nodiscard]] bool Tinted() const { return tinted_; }

protected:
    void Start() override;

private:
    bool tinted_ = false;
};

/// Links a view of the arena to the static collider it was baked from: `autoGeneratedColliderIdx` is the collider's
/// index in the map, which is also the index of its behaviour slot in the frame's statics.
class StaticCollider : public engine::Component {
public:
    int autoGeneratedColliderIdx = -1;
    BOOST_DESCRIBE_CLASS(StaticCollider, (), (autoGeneratedColliderIdx), (), ())

    /// The collider's behaviour slot in the current frame; null without a frame or outside the statics.
    [[nodiscard]] sim::Behavior* Slot() const;
};

/// Scales its object to the radius of the circle its entity's body has, every frame: a look authored at one metre
/// covers exactly what the body touches.
class SizeToCircleCollider : public EntityBoundView {
public:
    BOOST_DESCRIBE_CLASS(SizeToCircleCollider, (), (), (), ())

protected:
    void Update() override;
};

/// Removes a piece of the arena once its collider's behaviour slot turns into one that ignores collisions: a
/// wall the mode switched off no longer stands in the way, so it no longer shows.
class DestroyStaticWhenDisabled : public engine::Component {
public:
    engine::Handle<StaticCollider> staticCollider; ///< The one on its own object when not set.
    BOOST_DESCRIBE_CLASS(DestroyStaticWhenDisabled, (), (staticCollider), (), ())

protected:
    void Update() override;
};

/// Tints the particles below a behaviour's view on a spawned object in the colour of the object's caster, once
/// when it starts. Logs an error and leaves them as authored when the object has no caster.
class PlayerColorParticles : public EntityBoundView {
public:
    BOOST_DESCRIBE_CLASS(PlayerColorParticles, (), (), (), ())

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

/// Registers the components above, with the spawn and revive views, for the view templates.
void RegisterEntityBoundViews();
/// Gives a new entity view the components its entity calls for, with the entity's frame current: a behaviour's
/// view on a hero hides with the hero; a spawned object goes when the game ends, shrinks as its lifetime runs out
/// when it lies still, and grows when its hit grows over time.
void AttachEntityBoundViews(engine::Object& view, sim::Entity& entity);

/// The entity of the nearest `EntityViewRoot` on an object or its parents; none without one.
sim::EntityRef EntityOfView(const engine::Object& object);
/// The entity a view component shows in the current frame (through `EntityOfView`); null without a frame or when
/// the entity is gone.
sim::Entity* ViewedEntity(const engine::Component& component);

} // namespace client
