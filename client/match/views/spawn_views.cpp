/*
 * Shows pending respawns and resurrection points, both through `SpawnEffect`. A pending respawn
 * slaves the effect's clock to the simulated countdown until the hero is created, then counts on
 * by itself and destroys its object when the second half has run. A resurrection point tints its
 * images, shows or hides its ally part and drives a progress ring from the current frame. The
 * flash of a completed revive belongs to one static handler, installed by the first point view
 * enabled, and not to any single view. Both views find their entity through the `EntityViewRoot`
 * on the same object.
 */
#include "client/match/views/spawn_views.h"

#include "client/match/local_player_queries.h"
#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/canvas_face_camera.h"
#include "client/match/views/circle_fill_indicator.h"
#include "client/match/views/content_views.h"
#include "client/match/views/destroy_callback.h"
#include "client/match/views/entity_view_root.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/instantiate_callback.h"
#include "client/match/views/spawn_effect.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/world.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/events.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace client {
namespace {

// Built on first use, so it does not depend on the order in which statics are set up. It holds raw
// pointers without owning them: `OnEnable` inserts and `OnDisable` erases.
std::set<ResurrectionPointView*>& Views() {
    static std::set<ResurrectionPointView*> views;
    return views;
}

/// The colour of the mind of a character of the current frame; white when it is gone.
glm::vec4 ColourOfCharacter(sim::EntityRefCharacter ref) {
    sim::Frame* frame = sim::Frame::Current;
    const sim::Character* hero = frame != nullptr ? frame->GetCharacter(ref) : nullptr;
    return hero != nullptr ? ModePresentations::Running().PlayerColor(hero->Fields.Mind) : glm::vec4(1.0f);
}

/// The spawn effect of a made effect template: on its root, else the first below it.
SpawnEffect* EffectOf(engine::Object& made) {
    if (SpawnEffect* own = made.GetComponent<SpawnEffect>()) return own;
    return made.GetComponentInChildren<SpawnEffect>();
}

} // namespace

// The cast also fails when the reference leads to an entity of another type, so that counts as
// gone too.
bool ImpendingSpawnView::SpawnExists() const {
    sim::Frame* frame = sim::Frame::Current;
    const EntityViewRoot* root = root_.Get();
    return frame != nullptr && root != nullptr &&
           sim::CastTo<sim::ImpendingSpawn>(frame->GetEntity(root->EntityRef)) != nullptr;
}

// With a period of 1.2 the peak is at 0.6. Two seconds before the spawn the clock is 0.6 - 2 =
// -1.4, where the opacity is still 0; with 0.25 seconds left it is 0.35; 0.1 seconds after the
// hero appeared it is 0.7.
float ImpendingSpawnView::TimeSinceStartOfEffect() const {
    const SpawnEffect* effect = spawnEffect_.Get();
    const float peak = effect != nullptr ? effect->HowLongAfterStartingTheEffectPeaks() : 0.0f;
    // Tested before any frame is read, because from here on the pending spawn may be gone.
    if (unregisteredView_) return peak + unregisteredTime_.value_or(0);
    sim::Frame* frame = sim::Frame::Current;
    const EntityViewRoot* root = root_.Get();
    const auto* spawn = frame != nullptr && root != nullptr
                            ? sim::CastTo<sim::ImpendingSpawn>(frame->GetEntity(root->EntityRef))
                            : nullptr;
    return spawn != nullptr ? peak - spawn->Fields.SecondsUntilSpawn.AsFloat() : peak;
}

// The order matters. The root has to be known before the pending spawn can be read, the mind
// before the colour, and `spawnEffect_` before the clock is asked for, as the peak comes from it.
void ImpendingSpawnView::Start() {
    root_ = GetObject().GetComponent<EntityViewRoot>();
    events_.push_back(sim::EventCharacterCreated::OnRaised.Subscribe([this](const sim::EventCharacterCreated& event) {
        sim::Frame* frame = sim::Frame::Current;
        const sim::Character* hero = frame != nullptr ? frame->GetCharacter(event.Character()) : nullptr;
        // Other heroes are created too, so the mind has to match. The flag lets this happen once;
        // a second pass would restart the count and add another `DestroyAfterComponent`.
        if (hero != nullptr && hero->Fields.Mind == mind_ && !unregisteredView_) UnregisterFromViewUpdater();
    }));
    sim::Frame* frame = sim::Frame::Current;
    const EntityViewRoot* root = root_.Get();
    const auto* spawn = frame != nullptr && root != nullptr
                            ? sim::CastTo<sim::ImpendingSpawn>(frame->GetEntity(root->EntityRef))
                            : nullptr;
    // Kept as a member, since the handler above needs it when the pending spawn may no longer be
    // in the frame.
    if (spawn != nullptr) mind_ = spawn->Fields.WhoToSpawn;
    const glm::vec4 colour = ModePresentations::Running().PlayerColor(mind_);
    SpawnEffect* effect = spawnEffectView.empty()
                              ? GetObject().GetComponent<SpawnEffect>()
                              : EffectOf(ContentTemplates().Instantiate(GetWorld(), spawnEffectView, &GetObject()));
    // With no effect in the template or on the view a bare one is added, so `effect` is not null
    // below.
    if (effect == nullptr) effect = &GetObject().AddComponent<SpawnEffect>();
    spawnEffect_ = effect;
    effect->Initialize(colour, TimeSinceStartOfEffect());
    initialized_ = true;
}

void ImpendingSpawnView::Update() {
    // Counting starts only after the view has left the updater; before that the simulated
    // countdown gives the time.
    if (unregisteredView_) unregisteredTime_ = unregisteredTime_.value_or(0) + GetWorld().Clock().deltaTime;
    // Between the pending spawn's removal and the hero's creation the effect runs on its own clock.
    if (!unregisteredView_ && !SpawnExists()) return;
    // Sets the clock anew every frame, so the peak follows the simulation even when its countdown
    // and the frame time drift apart.
    if (SpawnEffect* effect = spawnEffect_.Get()) effect->SetTime(TimeSinceStartOfEffect());
}

void ImpendingSpawnView::OnDisable() {
    events_.clear();
}

// Called by the handler when the hero appears, which is the moment of the peak. The updater lets
// go of the view first, and from then on the view ends its own life.
void ImpendingSpawnView::UnregisterFromViewUpdater() {
    if (EntityViewUpdater* updater = EntityViewUpdater::Instance(); updater != nullptr && root_.Get() != nullptr)
        updater->Unregister(root_.Get()->EntityRef);
    unregisteredView_ = true;
    // Zero seconds since the spawn puts the clock exactly on the peak, so the effect carries on
    // without a jump.
    unregisteredTime_ = 0;
    const SpawnEffect* effect = spawnEffect_.Get();
    auto& end = GetObject().AddComponent<DestroyAfterComponent>();
    // What remains is the second half: 1.2 - 0.6 = 0.6 seconds for the default period. Half a
    // second is used if the effect is already gone.
    end.seconds = effect != nullptr ? effect->period - effect->HowLongAfterStartingTheEffectPeaks() : 0.5f;
}

const std::set<ResurrectionPointView*>& ResurrectionPointView::All() {
    return Views();
}

// The type is checked before the reference is narrowed. With no root, or a root that stands for
// some other entity, the result is an empty reference.
sim::EntityRefResurrectionPoint ResurrectionPointView::EntityRef() const {
    const EntityViewRoot* root = root_.Get();
    if (root == nullptr || root->EntityRef.Type() != sim::EntityTypes::ResurrectionPoint) return {};
    return sim::EntityRefResurrectionPoint(root->EntityRef);
}

bool ResurrectionPointView::ReviveInProgress() const {
    sim::Frame* frame = sim::Frame::Current;
    const sim::ResurrectionPoint* point = frame != nullptr ? frame->GetResurrectionPoint(EntityRef()) : nullptr;
    return point != nullptr && point->Fields.whoIsActivatingThisCount > 0;
}

// Without a frame or a focused mind the question can't be answered, hence `DontChange`. Once both
// exist, anything else that is missing (the point, the dead hero, the mind, the rules) makes the
// answer `No`.
ResurrectionPointView::ShouldShow ResurrectionPointView::ShouldShowAllySpecificParts() const {
    sim::Frame* frame = sim::Frame::Current;
    sim::Mind* focused = LocalPlayerQueries::GetFocusedMind();
    if (frame == nullptr || focused == nullptr) return ShouldShow::DontChange;
    const sim::ResurrectionPoint* point = frame->GetResurrectionPoint(EntityRef());
    const sim::Character* dead = point != nullptr ? frame->GetCharacter(point->Fields.WhoDied) : nullptr;
    sim::Mind* mind = dead != nullptr ? frame->GetMind(dead->Fields.Mind) : nullptr;
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* rules = dynamic_cast<const sim::GameRulesData*>(
        registry != nullptr ? registry->ById(frame->Global()->GameRules.Template._id) : nullptr);
    return mind != nullptr && rules != nullptr && rules->IsFriendly(mind, focused) ? ShouldShow::Yes : ShouldShow::No;
}

void ResurrectionPointView::OnEnable() {
    if (!globalInitialized) {
        // One handler for the run: the views come and go with their points, the effect outlives them.
        static kit::Subscription revive = sim::EventReviveCompleted::OnRaised.Subscribe(&OnReviveCompleted);
        // Copied out of the first view, because the handler is static and may run when no view is
        // left. Later views do not change it.
        globalSpawnEffectView = spawnEffectView;
        globalInitialized = true;
    }
    // Fetched here and not in `Start`, so that `EntityRef` works for everything that finds this
    // view through `All`.
    root_ = GetObject().GetComponent<EntityViewRoot>();
    Views().insert(this);
}

void ResurrectionPointView::OnReviveCompleted(const sim::EventReviveCompleted& event) {
    engine::World* world = engine::World::Current();
    if (!event.IsVerified() || globalSpawnEffectView.empty() || world == nullptr) return;
    const sim::ResurrectionPoint& point = event.resPoint();
    // Made without a parent, so the flash is not tied to the life of the point's view.
    engine::Object& flash = ContentTemplates().Instantiate(*world, globalSpawnEffectView);
    flash.SetPosition(GroundPoint(point.Transform2D.Position));
    // The simulation's 2D angle is turned about the world's vertical axis with its sign flipped.
    flash.SetRotation(glm::angleAxis(-point.Transform2D.Rotation.AsFloat(), glm::vec3(0, 1, 0)));
    SpawnEffect* effect = EffectOf(flash);
    if (effect == nullptr) effect = &flash.AddComponent<SpawnEffect>();
    // A revive starts at the effect's peak and runs out its second half.
    const float peak = effect->period * 0.5f;
    // For a period of 1.2 the clock starts at 0.6, where the opacity is 1, and the object lasts
    // the other 0.6 seconds. The flash therefore appears at full strength and only fades.
    effect->Initialize(ColourOfCharacter(point.Fields.WhoDied), peak);
    flash.AddComponent<DestroyAfterComponent>().seconds = effect->period - peak;
}

void ResurrectionPointView::Start() {
    sim::Frame* frame = sim::Frame::Current;
    const sim::ResurrectionPoint* point = frame != nullptr ? frame->GetResurrectionPoint(EntityRef()) : nullptr;
    // With no point in the frame nothing is tinted and no ring is built; `progress_` stays empty
    // and `ShowProgress` then does nothing.
    if (point == nullptr) return;
    const glm::vec4 colour = ColourOfCharacter(point->Fields.WhoDied);
    for (const auto& image : imagesToColor)
        if (engine::MeshRenderer* renderer = image.Get()) renderer->properties.tint = colour;
    // Sets the part before the first `Update`; `DontChange` leaves it as the template has it.
    ShowAllyPart(ShouldShowAllySpecificParts());
    // The revive's progress, as a ring over the point facing the camera.
    engine::Object& panel = GetWorld().CreateObject("Revive progress", &GetObject());
    panel.local.position = {0, 1.6f, 0};
    auto& canvas = panel.AddComponent<engine::UiCanvas>();
    canvas.space = engine::CanvasSpace::World;
    // At this scale the 70 by 70 panel measures 0.7 metres a side.
    canvas.metresPerUnit = 0.01f;
    panel.AddComponent<engine::RectTransform>().size = {70, 70};
    panel.AddComponent<CanvasFaceCamera>();
    engine::Object& ring = GetWorld().CreateObject("Ring", &panel);
    ring.AddComponent<engine::RectTransform>().size = {70, 70};
    auto& gauge = ring.AddComponent<RingGauge>();
    // The gauge only displays progress and takes no input.
    gauge.interactable = false;
    auto& fill = ring.AddComponent<CircleFillIndicator>();
    fill.slider = &gauge;
    fill.SetColor(colour);
    // No ratio at first; `ShowProgress` supplies one as soon as somebody starts reviving.
    fill.SetFillRatio(std::nullopt);
    progress_ = &fill;
}

// No value and 0 mean different things: none says that nobody is reviving, 0 that a revive has
// begun without measurable progress. With 5 seconds needed, 2 seconds give 0.4 and 6 seconds are
// clamped to 1.
std::optional<float> ResurrectionPointView::ActivationRatio() const {
    sim::Frame* frame = sim::Frame::Current;
    SimRunner* runner = SimRunner::Default();
    const sim::ResurrectionPoint* point = frame != nullptr ? frame->GetResurrectionPoint(EntityRef()) : nullptr;
    if (point == nullptr || runner == nullptr || point->Fields.whoIsActivatingThisCount == 0) return std::nullopt;
    const sim::ExtraConstants* constants = runner->Config().constants.Instance();
    // Missing constants leave 0 here, which the test below turns into a ratio of 0 instead of a
    // division by zero.
    const float needed = constants != nullptr && constants->resurrectionPointConfig
                             ? constants->resurrectionPointConfig->timeToActivateInSeconds.AsFloat()
                             : 0.0f;
    const float activated = point->Fields.activatedForHowLong.AsFloat();
    return needed > 0 && std::isfinite(activated) ? std::clamp(activated / needed, 0.0f, 1.0f) : 0.0f;
}

sim::EntityRef ResurrectionPointView::WhoDied() const {
    sim::Frame* frame = sim::Frame::Current;
    const sim::ResurrectionPoint* point = frame != nullptr ? frame->GetResurrectionPoint(EntityRef()) : nullptr;
    return point != nullptr ? static_cast<sim::EntityRef>(point->Fields.WhoDied) : sim::EntityRef{};
}

void ResurrectionPointView::ShowProgress() {
    // The empty ratio is passed on as well, so the ring goes back to its idle look when the
    // revivers leave.
    if (CircleFillIndicator* progress = progress_.Get()) progress->SetFillRatio(ActivationRatio());
}

void ResurrectionPointView::ShowAllyPart(ShouldShow show) {
    engine::Object* part = onlyShowToAllies.Get();
    if (part == nullptr) return;
    switch (show) {
    case ShouldShow::Yes:
        part->SetActive(true);
        return;
    case ShouldShow::No:
        part->SetActive(false);
        return;
    case ShouldShow::DontChange:
        return;
    }
    // Every named value returns above, so only a number outside the enum gets here.
    throw std::invalid_argument("Unhandled value " + std::to_string(static_cast<int>(show)));
}

void ResurrectionPointView::Update() {
    // Runs before the early return, so a view without an ally part still updates its ring.
    ShowProgress();
    engine::Object* part = onlyShowToAllies.Get();
    if (part == nullptr) return;
    // The ally part shows only to the dead hero's allies, and only while nobody is reviving.
    switch (ShouldShowAllySpecificParts()) {
    case ShouldShow::Yes:
    case ShouldShow::DontChange:
        part->SetActive(!ReviveInProgress());
        break;
    case ShouldShow::No:
        part->SetActive(false);
        break;
    }
}

void ResurrectionPointView::OnDisable() {
    // The set holds plain pointers, so a view left in it would dangle once destroyed.
    Views().erase(this);
}

// The static is initialised on the first call only, so calling this again registers nothing twice.
void RegisterSpawnViews() {
    static const bool registered = [] {
        engine::ComponentTypes::Register<SpawnEffect>();
        engine::ComponentTypes::Register<DestroyAfterComponent>();
        engine::ComponentTypes::Register<DestroyCallback>();
        engine::ComponentTypes::Register<InstantiateCallback>();
        engine::ComponentTypes::Register<ImpendingSpawnView>();
        engine::ComponentTypes::Register<ResurrectionPointView>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
