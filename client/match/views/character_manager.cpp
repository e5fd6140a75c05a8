/*
 * Drives a hero's view from the simulation: animation, hit reaction, hiding, tint, overlay, aiming
 * preview and ground marker. Update looks the hero up in the current frame and passes it through a
 * row of steps whose order matters, since BrushHiding sets the flag OverlayStep reads and HitStun
 * counts down the pause UpdateAnimator obeys. Simulation events set the hit timers and the died
 * flag in between. Once the simulated hero is destroyed the view stays as a corpse, until its
 * lifetime ends or its entity has another view.
 */
#include "client/match/views/character_manager.h"

#include "client/assets/asset_db.h"
#include "client/foundation/show_hide.h"
#include "client/match/aim/ability_indicator_factory.h"
#include "client/match/aim/local_ability_indicator.h"
#include "client/match/game_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/mode_host.h"
#include "client/match/mode_presentation.h"
#include "client/match/views/ability_animation_data.h"
#include "client/match/views/character_indicator.h"
#include "client/match/views/character_material_swapper.h"
#include "client/match/views/character_overlay.h"
#include "client/match/views/content_views.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/show_and_hide_drawables.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"
#include "sim/behaviours/brushes.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/world/visibility.h"
#include "sim/state/entity.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/events.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace client {
namespace {

// Indexed by ability slot, so it needs an entry for each index below
// CharacterFields::AbilitiesSize.
const char* const AbilityTriggers[] = {"ability0", "ability1", "ability2", "ability3"};
constexpr std::string_view AbilityStopped = "ability stopped";
constexpr std::string_view NormalizedTime = "normalized time";
/// The colour a hero is multiplied by at the height of its hit flash.
constexpr glm::vec4 HitColour{1.0f, 0.0f, 0.0f, 1.0f};

// The mind through whose eyes hiding is judged: the focused one if there is one, else the local
// one.
sim::Mind* Viewer() {
    if (sim::Mind* focused = LocalPlayerQueries::GetFocusedMind()) return focused;
    return LocalPlayerQueries::LocalMind();
}

// Null without a frame, without an active registry, or when the id names an asset of another type,
// so callers test the result before asking who is friendly.
sim::GameRulesData* Rules() {
    sim::Frame* frame = sim::Frame::Current;
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    if (frame == nullptr || registry == nullptr) return nullptr;
    return dynamic_cast<sim::GameRulesData*>(registry->ById(frame->Global()->GameRules.Template._id));
}

} // namespace

CharacterManager::Visibility CharacterManager::BrushVisibility(sim::Character* character) {
    if (character == nullptr || !character->Fields.inBrush) return Visibility::NotHidden;
    sim::Mind* viewer = Viewer();
    sim::Visibility& visibility = sim::Visibility::Instance();
    const sim::EntityRefCharacter ref = character->GetRef();
    // An active reveal is tested before the viewer's own sight, so a revealed hero counts as
    // unhidden for everyone although it stands in a brush.
    if (visibility.IsActivelyRevealed(ref)) return Visibility::NotHidden;
    return visibility.IsHidingButVisible(ref, viewer) ? Visibility::Visible : Visibility::InBrush;
}

// Judges hiding by components instead of brushes. Invisible outranks the rest and is the same for
// friend and foe; Hide depends on the viewer.
CharacterManager::Visibility CharacterManager::EffectVisibility(sim::Character* character) {
    if (character == nullptr) return Visibility::NotHidden;
    sim::Entity* entity = &character->_entity;
    if (sim::Entity::HasComponent<sim::Invisible>(entity)) return Visibility::Invisible;
    if (!sim::Entity::HasComponent<sim::Hide>(entity)) return Visibility::NotHidden;
    sim::Mind* viewer = Viewer();
    // Without a viewer nobody can be friendly, so a hero under Hide counts as fully hidden.
    if (viewer == nullptr) return Visibility::InBrush;
    int level = sim::Entity::HasComponent<sim::ThisCharacterCantHide>(entity) ? static_cast<int>(Visibility::Visible)
                                                                              : static_cast<int>(Visibility::InBrush);
    sim::GameRulesData* rules = Rules();
    sim::Mind* mind = sim::Frame::Current->GetMind(character->Fields.Mind);
    // A friendly viewer sees one step more of the hero. The min below keeps the sum from passing
    // NotHidden, the highest level.
    if (rules != nullptr && mind != nullptr && rules->IsFriendly(mind, viewer)) ++level;
    return static_cast<Visibility>(std::min(level, static_cast<int>(Visibility::NotHidden)));
}

// The stronger hiding wins: a hero in a brush that the viewer cannot see into stays InBrush even
// when no effect hides it. This relies on the enum running from most to least hidden, so its
// values must not be reordered.
CharacterManager::Visibility CharacterManager::GetCurrentVisibility(sim::Character* character) {
    return std::min(BrushVisibility(character), EffectVisibility(character));
}

bool CharacterManager::IsLocalCharacter(sim::Character* character) {
    sim::Mind* local = LocalPlayerQueries::LocalMind();
    return character != nullptr && local != nullptr && character->Fields.Mind == local->GetRef();
}

// The character must not be null: the local test accepts null, but the mode's colour is looked up
// through the character's mind.
glm::vec4 CharacterManager::GetColor(sim::Character* character) const {
    if (useLocalPlayerColor && IsLocalCharacter(character)) return localPlayerColor;
    return ModePresentations::Running().PlayerColor(character->Fields.Mind);
}

// A parameter the animator lacks is skipped silently, so hero animators need not all define the
// same ones.
void CharacterManager::SetAnimatorBool(std::string_view name, bool value) {
    if (engine::Animator* playing = animator.Get(); playing != nullptr && playing->HasParameter(name))
        playing->SetBool(name, value);
}

void CharacterManager::SetAnimatorFloat(std::string_view name, float value) {
    // An infinite or NaN value is written as 0 to keep it out of the animator's blending.
    if (engine::Animator* playing = animator.Get(); playing != nullptr && playing->HasParameter(name))
        playing->SetFloat(name, std::isfinite(value) ? value : 0.0f);
}

void CharacterManager::SetJumping(bool jumping) {
    SetAnimatorBool("Jump", jumping);
}

void CharacterManager::SetLoserAnim(bool lost) {
    SetAnimatorBool("Lost", lost);
}

void CharacterManager::SetIdleBob(bool idleBob) {
    SetAnimatorBool("IdleBob", idleBob);
}

// Finds the resurrection point that belongs to this view's entity and shows how far it is
// activated. A point without a ratio counts as 0; without a matching point the parameter keeps its
// last value.
void CharacterManager::ReviveProgress() {
    if (Root() == nullptr) return;
    for (const ResurrectionPointView* point : ResurrectionPointView::All())
        if (point->WhoDied() == Root()->EntityRef) {
            SetAnimatorFloat("FractionOfRevived", point->ActivationRatio().value_or(0.0f));
            return;
        }
}

void CharacterManager::OnCreate() {
    SimCallbackBehaviour::OnCreate();
    animator = GetObject().GetComponentInChildren<engine::Animator>(true);
    // The hiding drawables hide the body and leave the marker to its own rules.
    static_cast<void>(ShowAndHideDrawables::On(GetObject()));
    if (auto* drawables = GetObject().GetComponent<ShowAndHideDrawables>();
        drawables != nullptr && drawables->keep.empty())
        drawables->keep = "Indicator";
    // Added before the swappers are collected below, so that the list includes it.
    if (GetObject().GetComponent<CharacterMaterialSwapper>() == nullptr)
        GetObject().AddComponent<CharacterMaterialSwapper>();
    for (CharacterMaterialSwapper* swapper : GetObject().GetComponentsInChildren<CharacterMaterialSwapper>())
        materialSwappers.emplace_back(swapper);
    // ColorStep tints just these renderers; the object name "Team" is what selects them.
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->GetObject().Name() == "Team") colorableRenderers.emplace_back(renderer);
}

void CharacterManager::Start() {
    if (worldUIView.empty()) return;
    // A template that cannot be built costs the hero its world UI only: the error is logged and
    // the view runs on.
    try {
        ContentTemplates().Instantiate(GetWorld(), worldUIView, &GetObject());
    } catch (const std::exception& error) {
        engine::Logger::Error("Could not build " + worldUIView + ": " + error.what());
    }
}

void CharacterManager::OnEnable() {
    events_.push_back(sim::EventCharacterDestroyed::OnRaised.Subscribe(
        [this](const sim::EventCharacterDestroyed& event) { OnDestroyedInSim(event); }));
    events_.push_back(sim::EventTakeHit::OnRaised.Subscribe([this](const sim::EventTakeHit& event) {
        // Unverified hits are ignored, since a predicted hit can still be rolled back and its
        // reaction could not be taken back.
        if (!event.IsVerified() || Root() == nullptr || died) return;
        if (static_cast<sim::EntityRef>(event.who()) != Root()->EntityRef) return;
        // A further hit sets both timers back to their full length; it does not add to them.
        animatorPauseTimeSeconds_ = hitStunTime;
        animatorFlashTimeSeconds_ = hitFlashTime;
        if (engine::Animator* playing = animator.Get()) playing->SetTrigger("hit");
    }));
    events_.push_back(sim::EventRoundStarted::OnRaised.Subscribe([this](const sim::EventRoundStarted&) {
        EntityViewUpdater* updater = EntityViewUpdater::Instance();
        // A new round clears corpses ahead of their lifetime. If the updater does have a view for
        // the entity, the corpse is left to Update, which destroys it for that reason.
        if (died && Root() != nullptr && (updater == nullptr || updater->GetViewObject(Root()->EntityRef) == nullptr))
            GetWorld().Destroy(GetObject());
    }));
}

void CharacterManager::OnDisable() {
    events_.clear();
}

// Takes a preview that is still running down with the view, without the IndicatorComplete call
// that AimingPreview makes when a preview ends in play.
void CharacterManager::OnDestroy() {
    if (LocalAbilityIndicator* running = activeAbilityIndicatorInstance.Get()) GetWorld().Destroy(running->GetObject());
}

EntityViewRoot* CharacterManager::Root() {
    return entityViewRoot.Get(*this);
}

// The hero is looked up anew on each call and not stored. Null means no frame, no view root, an
// entity that is gone or no character, or a view that has become a corpse, even if the frame still
// holds the entity.
sim::Character* CharacterManager::Hero() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr || Root() == nullptr || died) return nullptr;
    sim::Entity* entity = frame->GetEntity(Root()->EntityRef);
    return entity != nullptr ? sim::CastTo<sim::Character>(entity) : nullptr;
}

void CharacterManager::OnDestroyedInSim(const sim::EventCharacterDestroyed& event) {
    // The test of died keeps a repeated event from restarting the corpse's lifetime.
    if (died || Root() == nullptr || event.Character()._entity._ref != Root()->EntityRef) return;
    // Unregistering frees the entity's place in the updater. A view object found there later is
    // therefore a successor, and Update takes it as the sign to remove this corpse.
    if (EntityViewUpdater* updater = EntityViewUpdater::Instance()) updater->Unregister(Root()->EntityRef);
    secondsSinceDestroyedInSim = 0;
    died = true;
}

void CharacterManager::Update() {
    SimRunner* runner = SimRunner::Default();
    if (runner == nullptr || !runner->GameStarted()) return;
    const float dt = GetWorld().Clock().deltaTime;
    sim::Character* hero = Hero();
    const sim::Behavior_Health* health = hero != nullptr ? sim::CharacterOps::GetComponent_Health(hero) : nullptr;
    // Without a hero or a health component 0 is written, so the animator does not hold on to the
    // last living value.
    SetAnimatorFloat("Health", health != nullptr ? health->Fields.remaining.AsFloat() : 0.0f);
    if (hero != nullptr) BrushHiding(hero);
    if (secondsSinceDestroyedInSim) {
        *secondsSinceDestroyedInSim += dt;
        EntityViewUpdater* updater = EntityViewUpdater::Instance();
        if (*secondsSinceDestroyedInSim >= corpseLifetimeInSeconds ||
            (updater != nullptr && Root() != nullptr && updater->GetViewObject(Root()->EntityRef) != nullptr))
            GetWorld().Destroy(GetObject());
    }
    if (!secondsSinceDestroyedInSim) ReviveProgress();
    const bool alive = LocalPlayerQueries::HasHealth(hero);
    characterPosition_.Change(alive ? std::optional(GetObject().Position()) : std::nullopt);
    // Counted down before the animator step, so a pause that runs out in this frame no longer
    // blocks the abilities in it.
    HitStun(dt);
    UpdateAnimator(hero, dt);
    ColorStep(hero);
    OverlayStep(hero);
    // A null hero passes too: that call is what ends the preview and hides the marker after death.
    // Living heroes of other players are skipped.
    if (hero == nullptr || IsLocalCharacter(hero)) {
        AimingPreview(hero);
        LocalMarker(hero);
    }
}

void CharacterManager::OnSimulateFinished(SimRunner&) {
    // The newest tick's ability states reach the animator before the frame is drawn.
    if (sim::Character* hero = Hero()) UpdateAnimator(hero, 0);
}

void CharacterManager::HitStun(float frameTime) {
    animatorPauseTimeSeconds_ = std::max(0.0f, animatorPauseTimeSeconds_ - frameTime);
    animatorFlashTimeSeconds_ = std::max(0.0f, animatorFlashTimeSeconds_ - frameTime);
    // Written on each frame: 0 freezes the pose during the pause, and 1 releases it once the timer
    // reaches zero.
    if (engine::Animator* playing = animator.Get()) playing->speed = animatorPauseTimeSeconds_ > 0 ? 0.0f : 1.0f;
    const float red = hitStunTime > 0 ? std::clamp(animatorFlashTimeSeconds_ / hitStunTime, 0.0f, 1.0f) : 0.0f;
    // A share of 0.5 gives the colour (1, 0.5, 0.5, 1). At 0 it is white, which multiplies to no
    // change and so clears the flash.
    const glm::vec4 colour = glm::mix(glm::vec4(1), HitColour, red);
    for (const auto& swapper : materialSwappers)
        if (swapper) swapper->SetDiffuseColor(colour);
}

// Runs from Update with the frame's time and again after the ticks with a time of 0. The second
// call brings in new ability states without advancing anything by time.
void CharacterManager::UpdateAnimator(sim::Character* hero, float frameTime) {
    engine::Animator* playing = animator.Get();
    const bool alive = LocalPlayerQueries::HasHealth(hero);
    if (playing != nullptr) {
        // The flag still holds the state of the previous call, so the trigger fires once, on the
        // first call that finds the hero with health again.
        if (dead_ && alive) playing->SetTrigger("revive");
        playing->SetBool("dead", !alive);
    }
    // Stored ahead of the return below, so a death or revival during a hit pause, or without an
    // animator, is still recorded.
    dead_ = !alive;
    if (animatorPauseTimeSeconds_ > 0 || playing == nullptr) return;
    // Covering 0.1 units in 0.02 seconds gives a speed of 5. With a time of 0 there is nothing to
    // divide by: a living hero keeps its last speed, a dead one gets 0.
    if (frameTime > 0 || !alive) {
        const float speed = frameTime > 0 ? glm::length(characterPosition_.LastChange()) / frameTime : 0;
        playing->SetFloat("speed", speed);
        SetAnimatorFloat("Speed", speed);
    }
    if (!alive) return;
    // A hero with a baked table is cross-faded state by state; one without it gets a plain trigger
    // per ability slot.
    if (AnimationData(hero) != nullptr)
        AnimateAbilities(hero, frameTime);
    else
        TriggerAbilities(hero);
}

// Keeps a fade from being issued again on each call, which would start it over while it is still
// under way.
bool CharacterManager::ShouldFadeTo(const engine::Animator& animator, std::uint32_t stateHash) {
    // The animator reports the state being faded to as its current state while a cross-fade runs.
    return animator.CurrentState(0).shortNameHash != stateHash;
}

// Finds the hero's baked table through the view name in its body asset's client data. The search
// runs once, on the first call with a hero, and a failure is remembered as well: the pointer then
// stays null and the hero uses triggers.
const AbilityAnimationData* CharacterManager::AnimationData(sim::Character* hero) {
    if (!animationDataLooked_ && hero != nullptr) {
        animationDataLooked_ = true;
        const sim::CharacterData* body = sim::CharacterOps::Template(hero);
        const AssetBase* container = body != nullptr ? AssetDB::FindAsset(body->Id()) : nullptr;
        const auto* view = container != nullptr ? container->ClientJson().if_contains("view") : nullptr;
        if (view != nullptr && view->is_string())
            avatarAnimationData = AbilityAnimationData::ForHeroView(std::string(view->as_string()));
    }
    return avatarAnimationData.get();
}

// The fallback without a baked table. It needs a living hero and an existing animator, both of
// which UpdateAnimator has checked.
void CharacterManager::TriggerAbilities(sim::Character* hero) {
    engine::Animator* playing = animator.Get();
    bool anyActive = false;
    for (int i = 0; i < sim::CharacterFields::AbilitiesSize; ++i) {
        const bool active = hero->Fields.Abilities[i].ChargeTimeInSeconds.HasValue();
        // Fires only on the change from idle to active; an ability that charges over many calls
        // triggers its animation once.
        if (active && !abilityActive_[static_cast<std::size_t>(i)]) playing->SetTrigger(AbilityTriggers[i]);
        abilityActive_[static_cast<std::size_t>(i)] = active;
        anyActive = anyActive || active;
    }
    if (!anyActive && playing->HasParameter(AbilityStopped)) playing->SetTrigger(AbilityStopped);
}

// Chooses one running ability to show, then fades into its animation or, past its exit time, on to
// the exit target. If none runs, it makes the animator leave an ability state it may still be in.
// The animator, the hero and the table must be there already.
void CharacterManager::AnimateAbilities(sim::Character* hero, float frameTime) {
    engine::Animator* playing = animator.Get();
    const AbilityAnimationData& data = *avatarAnimationData;
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    struct Animating {
        bool cancellable;
        const kit::Asset* state;
        AbilityAnimationData::Entry entry;
        float timeInState;
    };
    std::optional<Animating> chosen;
    for (int i = 0; i < sim::CharacterFields::AbilitiesSize && registry != nullptr; ++i) {
        const sim::AbilityState& slot = hero->Fields.Abilities[i];
        if (!slot.ChargeTimeInSeconds.HasValue()) continue;
        const auto* state = dynamic_cast<const sim::AbilityActiveState*>(registry->ById(slot._graphState._id));
        if (state == nullptr) continue;
        auto entry = data.Get(state->Guid());
        // A state without a baked entry does not compete: it neither displaces another slot's
        // animation nor causes a warning.
        if (!entry) continue;
        const AssetBase* container = AssetDB::FindAsset(state->Id());
        const auto* flag = container != nullptr ? container->ClientJson().if_contains("animationCancellable") : nullptr;
        // A missing flag, or one that is not a bool, counts as not cancellable.
        const bool cancellable = flag != nullptr && flag->is_bool() && flag->as_bool();
        Animating candidate{cancellable, state, std::move(*entry), slot.timeSinceEnteredState.AsFloat()};
        // A cancellable choice gives way to any later candidate; a non-cancellable one stays.
        // Slots that are cancellable, not, cancellable show the second without a warning, while
        // two non-cancellable ones show the first and warn.
        if (!chosen || chosen->cancellable) {
            chosen = std::move(candidate);
            continue;
        }
        if (!cancellable) WarnAboutOverlappingAnimations(*chosen->state, *state);
    }
    const bool hasNormalizedTime = playing->HasParameter(NormalizedTime);
    if (chosen) {
        const AbilityAnimationData::Entry& entry = chosen->entry;
        // A baked duration of zero or less is replaced by 1, because it divides the time below.
        const float duration = entry.animationDurationInSeconds > 0 ? entry.animationDurationInSeconds : 1.0f;
        // With an offset of 0.2, 0.3 seconds in the state and a duration of 2, t is 0.5 and the
        // fade enters the animation at 0.25 of its length.
        const float t = entry.offsetInSeconds + chosen->timeInState;
        // From the exit time on the animation is not entered again, though the ability still runs.
        // Otherwise the fade out and the fade back in would alternate.
        if (!entry.hasExitTime || t < entry.exitTimeInfo.exitTimeInSeconds) {
            if (ShouldFadeTo(*playing, entry.stateHash)) {
                // A stop trigger left over from an earlier idle call could end the new animation
                // at once.
                if (playing->HasParameter(AbilityStopped)) playing->ResetTrigger(AbilityStopped);
                playing->CrossFade(entry.stateHash, entry.transitionDurationInSeconds, 0, std::max(t, 0.0f) / duration);
                playing->Evaluate(0);
            }
        } else if (ShouldFadeTo(*playing, entry.exitTimeInfo.targetState)) {
            playing->CrossFade(entry.exitTimeInfo.targetState, entry.exitTimeInfo.transitionDuration);
        }
        if (hasNormalizedTime) playing->SetFloat(NormalizedTime, t / duration);
        playing->Evaluate(0);
        return;
    }
    // No ability is active, yet the animator may still play one: let it go.
    const std::optional<engine::StateInfo> from = playing->IsInTransition(0) ? playing->FadingFrom(0) : std::nullopt;
    // During a fade the state being left is asked first, as it is the ability when the animator is
    // already on its way out. The state faded to is tried next, for an ability that ended while
    // its animation was still fading in.
    std::optional<AbilityAnimationData::Entry> entry = data.Get(from ? *from : playing->CurrentState(0));
    if (!entry && playing->IsInTransition(0)) entry = data.Get(playing->CurrentState(0));
    // The animator plays no ability, so the stop trigger is not set; it would stay pending until
    // the next one begins.
    if (!entry) return;
    if (playing->HasParameter(AbilityStopped)) playing->SetTrigger(AbilityStopped);
    // No slot supplies a time any more, so the value is carried on from the animator's own: 0.02
    // seconds of a 2 second animation add 0.01.
    if (hasNormalizedTime && entry->animationDurationInSeconds > 0)
        playing->SetFloat(NormalizedTime,
                          playing->GetFloat(NormalizedTime) + frameTime / entry->animationDurationInSeconds);
}

void CharacterManager::WarnAboutOverlappingAnimations(const kit::Asset& first, const kit::Asset& second) {
    // The insert reports whether the pair is new, so an overlap that lasts many frames is logged
    // once. The pair is ordered: the same two states the other way round count as another.
    if (!WarnAboutOverlappingAnimations_duplicatesCache[first.Guid()].insert(second.Guid()).second) return;
    engine::Logger::Warn("Multiple non-cancellable animations are active: " + first.Name() + " and " + second.Name());
}

void CharacterManager::BrushHiding(sim::Character* hero) {
    switch (GetCurrentVisibility(hero)) {
    case Visibility::Invisible:
    case Visibility::InBrush:
        // The materials are left alone here, as a hidden body does not show them; the next visible
        // level sets them again.
        ShowBody(false);
        break;
    case Visibility::Visible:
        ShowBody(true);
        SwapMaterials(HeroMaterials::Type::GameTransparent);
        break;
    case Visibility::NotHidden:
        ShowBody(true);
        SwapMaterials(HeroMaterials::Type::GameDiffuse);
        break;
    }
}

void CharacterManager::ShowBody(bool shown) {
    // Recorded before the null check, so the overlay follows the hiding even when the view has no
    // ShowHide.
    bodyShown_ = shown;
    ShowHide* body = showHide.Get(*this);
    if (body == nullptr) return;
    if (shown)
        body->Show();
    else
        body->Hide();
}

// Starts, hands over, updates and ends the aiming preview as the shown graph state changes. State
// 0 stands for no preview; a null or dead hero leads to it and so ends a running one.
void CharacterManager::AimingPreview(sim::Character* hero) {
    // The preview follows the graph state of the first running ability, when that state names a view.
    std::int32_t state = 0;
    std::int32_t ability = 0;
    std::string view;
    if (LocalPlayerQueries::HasHealth(hero))
        for (const sim::AbilityState& slot : hero->Fields.Abilities) {
            if (!slot.ChargeTimeInSeconds.HasValue()) continue;
            view = AbilityIndicatorFactory::ViewOfState(slot._graphState._id);
            if (!view.empty()) {
                state = slot._graphState._id;
                ability = slot._template._id;
            }
            // The first running slot decides alone: if its state names no view, a later running
            // slot does not get the preview instead.
            break;
        }
    LocalAbilityIndicator* running = activeAbilityIndicatorInstance.Get();
    if (state != activeAbilityIndicator) {
        const bool sameView =
            running != nullptr && state != 0 && view == AbilityIndicatorFactory::ViewOfState(activeAbilityIndicator);
        // Two states that share a view can keep one preview going. If it declines the transition,
        // it is completed and a new one is built like for a change of view.
        if (sameView && running->TransitionTo(hero, state)) {
            activeAbilityIndicator = state;
        } else {
            // The old preview learns which state follows, 0 for none. After this only the handle
            // to it is dropped here, so its object is left to the preview.
            if (running != nullptr) running->IndicatorComplete(hero, state);
            running = nullptr;
            activeAbilityIndicatorInstance = nullptr;
            // Stored even if no preview comes out of the creation below, so that it is not tried
            // again on each frame of the same state.
            activeAbilityIndicator = state;
            if (state != 0) running = AbilityIndicatorFactory::Create(GetWorld(), view, ability);
            if (running != nullptr) running->InitializeIndicator(hero, *this, state);
            activeAbilityIndicatorInstance = running;
        }
    }
    if (running != nullptr && hero != nullptr) running->UpdateIndicator(hero);
}

void CharacterManager::LocalMarker(sim::Character* hero) {
    CharacterIndicator* marker = indicator.Get(*this);
    if (marker == nullptr) return;
    const bool show = hero != nullptr && LocalPlayerQueries::HasHealth(hero);
    // Set on every call, so the marker goes out as soon as the hero is null or has no health.
    marker->GetObject().SetActive(show);
    if (show) marker->SetColor(GetColor(hero));
}

void CharacterManager::SwapMaterials(HeroMaterials::Type type) {
    for (const auto& swapper : materialSwappers)
        if (swapper) swapper->Swap(type);
}

void CharacterManager::ColorStep(sim::Character* hero) {
    // The flag is raised on the first call that has a hero, and later calls return early while it
    // stands.
    if (!applyColorDynamically || colorHasUpdated || hero == nullptr) return;
    colorHasUpdated = true;
    const glm::vec4 colour = GetColor(hero);
    for (const auto& renderer : colorableRenderers)
        if (renderer) renderer->properties.tint = colour;
}

void CharacterManager::OverlayStep(sim::Character* hero) {
    CharacterOverlay* overlay = topCanvasUpdater.Get(*this);
    if (overlay == nullptr) return;
    // The local mind comes first here and the focused one is the fallback, the reverse of Viewer.
    sim::Mind* viewer = LocalPlayerQueries::LocalMind();
    if (viewer == nullptr) viewer = LocalPlayerQueries::GetFocusedMind();
    // A hero the viewer cannot see must not give itself away by its canvas either.
    const bool shown = viewer != nullptr && LocalPlayerQueries::HasHealth(hero) && bodyShown_ &&
                       GetCurrentVisibility(hero) > Visibility::InBrush;
    // The active state is switched on a change only, not set anew on each frame.
    if (overlay->GetObject().ActiveSelf() != shown) overlay->GetObject().SetActive(shown);
    if (!shown) return;
    sim::Mind* mind = sim::Frame::Current->GetMind(hero->Fields.Mind);
    // The name is asked for when the hero's mind differs from the last one shown, while the colour
    // below is written each time.
    if (mind != nullptr && mind->GetRef() != overlayMind_) {
        overlayMind_ = mind->GetRef();
        if (ModeHost* host = ModeHost::Get()) overlay->UpdateName(host->MindName(*mind));
    }
    overlay->UpdateColor(GetColor(hero));
    sim::GameRulesData* rules = Rules();
    // Only a friendly hero's canvas is clamped to the screen. The other branch also undoes an
    // earlier clamp once the hero no longer counts as friendly.
    if (rules != nullptr && mind != nullptr && rules->IsFriendly(viewer, mind))
        overlay->ClampToScreen();
    else
        overlay->ResetPosition();
}

} // namespace client
