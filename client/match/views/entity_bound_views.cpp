/*
 * Connects view objects to the simulation entities they show. AttachEntityBoundViews picks
 * components by the kind of entity; from then on they find their entity by walking up to the
 * nearest EntityViewRoot and reading the current frame. The scaling components remember the
 * object's scale in Start and compute from it each update, so changes do not compound. The
 * visibility components act only when their answer changes, and ask on behalf of the focused mind
 * or, without one, the local mind.
 */
#include "client/match/views/entity_bound_views.h"

#include "client/match/local_player_queries.h"
#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/circle_line_renderer.h"
#include "client/match/views/entity_view_root.h"
#include "client/match/views/resource_views.h"
#include "client/match/views/rotations.h"
#include "client/match/views/sim_behavior_state.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/graphics/drawable.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/behaviours/brushes.h"
#include "sim/behaviours/caster.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/destruction.h"
#include "sim/behaviours/resources.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/world/visibility.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/events.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// Gives null without a current frame, without a view root above the component, or when the frame
// no longer has the entity.
sim::Entity* EntityOf(const engine::Component& component) {
    sim::Frame* frame = sim::Frame::Current;
    const sim::EntityRef ref = EntityOfView(component.GetObject());
    return frame != nullptr && ref != sim::EntityRef{} ? frame->GetEntity(ref) : nullptr;
}

// Gives null when the slot's template is not a T.
template <class T>
const T* TemplateOf(const sim::Behavior& slot) {
    return dynamic_cast<const T*>(slot.Template());
}

/// The first slot of a T on the entity, with its state.
template <class T, class State>
std::pair<const T*, State*> First(sim::Entity* entity) {
    if (entity == nullptr || sim::Frame::Current == nullptr) return {nullptr, nullptr};
    // A slot whose state is gone or of another type is passed over, so a later one can still
    // match. Callers test both halves of the pair, since the template cast can fail on its own.
    for (sim::Behavior* slot : sim::Components<T>(entity))
        if (auto* state = sim::CastTo<State>(sim::Frame::Current->GetEntity(slot->state)))
            return {TemplateOf<T>(*slot), state};
    return {nullptr, nullptr};
}

/// What a revealed hiding area looks like: a faint unlit veil.
engine::Material RevealedLook() {
    engine::Material look;
    look.shading = engine::Shading::Unlit;
    look.colour = {0.85f, 0.9f, 1.0f, 0.22f};
    look.transparent = true;
    look.doubleSided = true;
    return look;
}

// The scaling components test their result with this before writing it, so a NaN or infinite value
// leaves the last good scale in place.
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

sim::EntityRef EntityOfView(const engine::Object& object) {
    // The walk starts at the object itself and the nearest root wins. That is how the "Reach"
    // ring, a child of the view, finds the view's entity.
    for (const engine::Object* at = &object; at != nullptr; at = at->Parent())
        if (const auto* root = at->GetComponent<EntityViewRoot>()) return root->EntityRef;
    return {};
}

void HideWhenCharacterHides::Update() {
    sim::Frame* frame = sim::Frame::Current;
    SimBehaviorState* parents = SimBehaviorState::Instance();
    if (frame == nullptr || parents == nullptr) return;
    // The view's own entity is the behaviour; the hero is its parent in the simulation. Without a
    // hero the drawables stay as they were.
    auto* hero = sim::CastTo<sim::Character>(frame->GetEntity(parents->Parent(EntityOfView(GetObject()))));
    if (hero == nullptr) return;
    sim::Mind* viewer = LocalPlayerQueries::GetFocusedMind();
    if (viewer == nullptr) viewer = LocalPlayerQueries::LocalMind();
    // Outside a brush the cue shows without asking Visibility; inside one it shows only if this
    // viewer can see the hiding hero.
    const bool show = !hero->Fields.inBrush || sim::Visibility::Instance().IsHidingButVisible(
                                                   sim::EntityRefCharacter(hero->_entity._ref), viewer);
    // Drawables are touched only on a change. As shown_ starts true, a hero first seen in the open
    // causes no write.
    if (show == shown_) return;
    shown_ = show;
    for (engine::Drawable* drawable : GetObject().GetComponentsInChildren<engine::Drawable>(true))
        drawable->SetEnabled(show);
}

glm::vec3 ScaleToLifetimeRemaining::ScaleAt(float remainingShare) const {
    // The share is clamped, and a non-finite one counts as 0. With a minimum of 0.35 and an
    // initial scale of 1, half the lifetime left gives 0.675.
    const float t = std::isfinite(remainingShare) ? std::clamp(remainingShare, 0.0f, 1.0f) : 0.0f;
    return glm::mix(glm::vec3(minimumScale), initialScale_, t);
}

void ScaleToLifetimeRemaining::Start() {
    initialScale_ = GetObject().local.scale;
}

void ScaleToLifetimeRemaining::Update() {
    const auto [lifetime, state] = First<sim::DestroyAfter, sim::Behavior_DestroyAfter>(EntityOf(*this));
    // A lifetime of zero cannot be divided by, so such an object keeps its scale.
    if (lifetime == nullptr || state == nullptr || !(lifetime->lifetimeInSeconds > kit::FP::Zero)) return;
    const glm::vec3 scale = ScaleAt(state->Fields.Lifetime.AsFloat() / lifetime->lifetimeInSeconds.AsFloat());
    if (Finite(scale)) GetObject().local.scale = scale;
}

void ScaleToDamage::Start() {
    initialScale_ = GetObject().local.scale;
}

void ScaleToDamage::Update() {
    const auto [damage, state] = First<sim::DamageOnCollision, sim::Behavior_DamageOnCollision>(EntityOf(*this));
    if (damage == nullptr || state == nullptr || damage->damage == kit::FP::Zero) return;
    // Authored damage 10, current damage 15 and multiplier 2 give a ratio of 3; with the default
    // settings FactorAt turns that into 0.1 + 0.1 * 2 = 0.3 of the initial scale.
    const float ratio = (state->Fields.multiplier * state->Fields.Damage).AsFloat() / damage->damage.AsFloat();
    const glm::vec3 scale = initialScale_ * FactorAt(ratio);
    if (Finite(scale)) GetObject().local.scale = scale;
}

void ScaleToShieldRemaining::Start() {
    initialScale_ = GetObject().local.scale;
}

void ScaleToShieldRemaining::Update() {
    sim::Frame* frame = sim::Frame::Current;
    SimBehaviorState* parents = SimBehaviorState::Instance();
    if (frame == nullptr || parents == nullptr || EntityOf(*this) == nullptr) return;
    sim::Entity* parent = frame->GetEntity(parents->Parent(EntityOfView(GetObject())));
    if (parent == nullptr) return;
    for (sim::Behavior* slot : sim::Components<sim::FPResource>(parent)) {
        const auto* pool = TemplateOf<sim::FPResource>(*slot);
        // A parent can hold several pools, so the GUID picks the one shown; a pool without a
        // positive maximum is skipped because it is the divisor below.
        if (pool == nullptr || pool->Guid() != resource || !(pool->max > kit::FP::Zero)) continue;
        const auto* state = sim::CastTo<sim::Behavior_FPResource>(frame->GetEntity(slot->state));
        // The right pool without state ends the search and leaves the scale alone.
        if (state == nullptr) return;
        const float share = state->Fields.remaining.AsFloat() / pool->max.AsFloat();
        // With a minimum of 0.1, 40 left of 100 gives 0.1 + 0.9 * 0.4 = 0.46 of the initial scale,
        // and an empty pool gives 0.1.
        const glm::vec3 scale = initialScale_ * (minimumScale + (1 - minimumScale) * share);
        if (Finite(scale)) GetObject().local.scale = scale;
        return;
    }
}

sim::EntityRef HideCharactersView::SimStateRef() const {
    sim::Entity* entity = EntityOf(*this);
    // An entity is found only when there is a current frame, which the loop relies on when it
    // dereferences Frame::Current.
    if (entity == nullptr) return {};
    for (sim::Behavior* slot : sim::Components<sim::HideCharacters>(entity))
        if (sim::Frame::Current->GetEntity(slot->state) != nullptr) return slot->state;
    return {};
}

void HideCharactersView::Start() {
    // An authored list is kept as it is; only an empty one is filled from the object's children.
    if (meshRenderers.empty())
        for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            meshRenderers.emplace_back(renderer);
    defaultMaterials_.clear();
    // The saved materials run parallel to meshRenderers by index, so a dead handle still gets a
    // placeholder entry. They must be taken before Update swaps in the see-through material, or
    // that would be saved as the default.
    for (const auto& renderer : meshRenderers)
        defaultMaterials_.push_back(renderer.Get() != nullptr ? renderer.Get()->material : engine::Material{});
}

void HideCharactersView::Update() {
    SimRunner* runner = SimRunner::Default();
    // Visibility is not asked until the game has started and its rules are initialised.
    sim::Frame* frame = sim::Frame::Current;
    if (runner == nullptr || !runner->GameStarted() || frame == nullptr || !frame->Global()->GameRules.Initialized)
        return;
    sim::Mind* viewer = LocalPlayerQueries::GetFocusedMind();
    if (viewer == nullptr) viewer = LocalPlayerQueries::LocalMind();
    const sim::EntityRef brush = SimStateRef();
    // Without a hiding state the area counts as not revealed, so a view that was see-through gets
    // its own materials back.
    const bool revealed = brush != sim::EntityRef{} &&
                          sim::Visibility::Instance().IsRevealed(sim::EntityRefBehavior_HideCharacters(brush), viewer);
    if (revealed == transparent_) return;
    transparent_ = revealed;
    // Both lists bound the loop: a renderer added after Start has no saved material to return to
    // and is left alone.
    for (std::size_t i = 0; i < meshRenderers.size() && i < defaultMaterials_.size(); ++i)
        if (engine::MeshRenderer* renderer = meshRenderers[i].Get())
            renderer->material = revealed ? transparent : defaultMaterials_[i];
}

void AoeParticleColor::Start() {
    auto* area = sim::CastTo<sim::ActiveObject>(EntityOf(*this));
    if (area == nullptr) return;
    // Only the state is needed here, for the mind whose colour the particles take.
    const auto caster = First<sim::Caster, sim::Behavior_Caster>(&area->_entity).second;
    if (caster == nullptr) {
        engine::Logger::Warn("Object has no caster.");
        return;
    }
    // The colour is read once, so a later change of the caster's mind does not reach the
    // particles.
    glm::vec4 colour = ModePresentations::Running().PlayerColor(caster->Fields.mind);
    if (systems.empty())
        for (engine::ParticleEmitter* emitter : GetObject().GetComponentsInChildren<engine::ParticleEmitter>(true))
            systems.emplace_back(emitter);
    for (const auto& system : systems)
        if (engine::ParticleEmitter* emitter = system.Get()) {
            // The authored fade keeps its shape: only the hue becomes the caster's.
            colour.w = emitter->settings.colourStart.w;
            emitter->settings.colourStart = colour;
            // The end colour keeps its own alpha: a fade authored from 0.8 to 0 still runs from
            // 0.8 to 0 in the new hue.
            emitter->settings.colourEnd = glm::vec4(glm::vec3(colour), emitter->settings.colourEnd.w);
        }
    tinted_ = true;
}

void DisableOnGameEnd::OnEnable() {
    // The handler captures this, so its subscription is held in events_ and dropped in OnDisable;
    // enabling again then starts from an empty list.
    events_.push_back(
        sim::EventGameEnded::OnRaised.Add([this](const sim::EventGameEnded&) { GetObject().SetActive(false); }));
}

void DisableOnGameEnd::OnDisable() {
    events_.clear();
}

// Three kinds of entity are told apart in turn: spawned objects, heroes, and the rest, which are
// treated as possible behaviours of a hero. Most additions first check that the component is
// absent, so one authored in the template keeps its settings.
void AttachEntityBoundViews(engine::Object& view, sim::Entity& entity) {
    if (auto* object = sim::CastTo<sim::ActiveObject>(&entity)) {
        kit::AssetRegistry* registry = kit::AssetRegistry::Active();
        const auto* spawn = registry != nullptr
                                ? dynamic_cast<const sim::SpawnObject*>(registry->ById(object->Fields.Template._id))
                                : nullptr;
        // Both speeds must be zero; an object whose template cannot be found counts as moving and
        // gets neither shrinking nor a ring.
        const bool still = spawn != nullptr && spawn->speed == kit::FP::Zero && spawn->minSpeed == kit::FP::Zero;
        if (still && sim::Entity::HasComponent<sim::DestroyAfter>(&entity) &&
            view.GetComponent<ScaleToLifetimeRemaining>() == nullptr)
            view.AddComponent<ScaleToLifetimeRemaining>().minimumScale = 0.35f;
        // Shots and traps leave the arena to the winners when the game ends.
        if (view.GetComponent<DisableOnGameEnd>() == nullptr) view.AddComponent<DisableOnGameEnd>();
        // A still trap or patch shows its reach and its owner's colour on the ground.
        if (still && spawn->isTrigger && spawn->collider.Type == kit::ShapeType::Circle) {
            engine::Object& ring = view.GetWorld().CreateObject("Reach", &view);
            // The ring draws nothing until spawnAsset is set, since its radius comes from there.
            ring.AddComponent<CircleLineRenderer>().spawnAsset = spawn;
            if (view.GetComponent<AoeParticleColor>() == nullptr &&
                view.GetComponentInChildren<engine::ParticleEmitter>(true) != nullptr)
                view.AddComponent<AoeParticleColor>();
        }
        // A hiding cloud turns see-through for whoever has found a way into it.
        if (sim::Entity::HasComponent<sim::HideCharacters>(&entity) &&
            view.GetComponent<HideCharactersView>() == nullptr)
            view.AddComponent<HideCharactersView>().transparent = RevealedLook();
        for (sim::Behavior* slot : sim::Components<sim::DamageOnCollision>(&entity))
            if (const auto* hit = TemplateOf<sim::DamageOnCollision>(*slot);
                hit != nullptr && hit->damageIncreaseOverTime > kit::FP::Zero &&
                view.GetComponent<ScaleToDamage>() == nullptr) {
                view.AddComponent<ScaleToDamage>();
                break;
            }
        return;
    }
    if (sim::CastTo<sim::Character>(&entity) != nullptr) {
        AddResourceGauges(view);
        return;
    }
    SimBehaviorState* parents = SimBehaviorState::Instance();
    sim::Frame* frame = sim::Frame::Current;
    if (parents == nullptr || frame == nullptr) return;
    parents->MarkDirty();
    // A behaviour whose parent is not a hero gets no component here.
    if (sim::CastTo<sim::Character>(frame->GetEntity(parents->Parent(entity._ref))) != nullptr &&
        view.GetComponent<HideWhenCharacterHides>() == nullptr)
        view.AddComponent<HideWhenCharacterHides>();
}

void RegisterEntityBoundViews() {
    // The static initialiser runs its body on the first call only, so repeated content
    // registration does not register the types again.
    static const bool registered = [] {
        engine::ComponentTypes::Register<HideWhenCharacterHides>();
        engine::ComponentTypes::Register<ScaleToLifetimeRemaining>();
        engine::ComponentTypes::Register<ScaleToDamage>();
        engine::ComponentTypes::Register<ScaleToShieldRemaining>();
        engine::ComponentTypes::Register<DisableOnGameEnd>();
        engine::ComponentTypes::Register<HideCharactersView>();
        engine::ComponentTypes::Register<AoeParticleColor>();
        RegisterResourceViews();
        RegisterRotations();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
