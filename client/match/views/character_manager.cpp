#include "client/match/views/character_manager.h"

#include "client/assets/asset_db.h"
#include "client/flow/menu/show_hide.h"
#include "client/match/aim/ability_indicator_factory.h"
#include "client/match/aim/local_ability_indicator.h"
#include "client/match/local_player_queries.h"
#include "client/match/mode_presentation.h"
#include "client/match/views/ability_animation_data.h"
#include "client/match/views/character_material_swapper.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/graphics/drawable.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/world.h"
#include "sim/behaviours/brushes.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character.h"
#include "sim/game/characters/character_data.h"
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

const char* const AbilityTriggers[] = {"ability0", "ability1", "ability2", "ability3"};
constexpr std::string_view AbilityStopped = "ability stopped";
constexpr std::string_view NormalizedTime = "normalized time";

sim::Mind* Viewer() {
    if (sim::Mind* focused = LocalPlayerQueries::GetFocusedMind()) return focused;
    return LocalPlayerQueries::LocalMind();
}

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
    if (visibility.IsActivelyRevealed(ref)) return Visibility::NotHidden;
    return visibility.IsHidingButVisible(ref, viewer) ? Visibility::Visible : Visibility::InBrush;
}

CharacterManager::Visibility CharacterManager::EffectVisibility(sim::Character* character) {
    if (character == nullptr) return Visibility::NotHidden;
    sim::Entity* entity = &character->_entity;
    if (sim::Entity::HasComponent<sim::Invisible>(entity)) return Visibility::Invisible;
    if (!sim::Entity::HasComponent<sim::Hide>(entity)) return Visibility::NotHidden;
    sim::Mind* viewer = Viewer();
    if (viewer == nullptr) return Visibility::InBrush;
    int level = sim::Entity::HasComponent<sim::ThisCharacterCantHide>(entity) ? static_cast<int>(Visibility::Visible)
                                                                              : static_cast<int>(Visibility::InBrush);
    sim::GameRulesData* rules = Rules();
    sim::Mind* mind = sim::Frame::Current->GetMind(character->Fields.Mind);
    if (rules != nullptr && mind != nullptr && rules->IsFriendly(mind, viewer)) ++level;
    return static_cast<Visibility>(std::min(level, static_cast<int>(Visibility::NotHidden)));
}

CharacterManager::Visibility CharacterManager::GetCurrentVisibility(sim::Character* character) {
    return std::min(BrushVisibility(character), EffectVisibility(character));
}

bool CharacterManager::IsLocalCharacter(sim::Character* character) {
    sim::Mind* local = LocalPlayerQueries::LocalMind();
    return character != nullptr && local != nullptr && character->Fields.Mind == local->GetRef();
}

glm::vec4 CharacterManager::GetColor(sim::Character* character) const {
    if (useLocalPlayerColor && IsLocalCharacter(character)) return localPlayerColor;
    return ModePresentations::Running().PlayerColor(character->Fields.Mind);
}

void CharacterManager::SetJumping(bool jumping) {
    if (engine::Animator* animator = animator_.Get(); animator != nullptr && jumping) animator->SetTrigger("win");
}

void CharacterManager::SetLoserAnim(bool lost) {
    if (engine::Animator* animator = animator_.Get(); animator != nullptr && lost) animator->SetTrigger("lose");
}

void CharacterManager::SetIdleBob(bool idleBob) {
    if (engine::Animator* animator = animator_.Get(); animator != nullptr && idleBob) animator->SetTrigger("win");
}

void CharacterManager::OnCreate() {
    SimCallbackBehaviour::OnCreate();
    root_ = GetObject().GetComponent<EntityViewRoot>();
    animator_ = GetObject().GetComponentInChildren<engine::Animator>(true);
    swapper_ = GetObject().GetComponent<CharacterMaterialSwapper>();
    if (!swapper_.Get()) swapper_ = &GetObject().AddComponent<CharacterMaterialSwapper>();
    for (engine::Object* child : GetObject().Children())
        if (child->Name() == "Indicator") marker_ = child;
}

void CharacterManager::OnEnable() {
    events_.push_back(sim::EventCharacterDestroyed::OnRaised.Add(
        [this](const sim::EventCharacterDestroyed& event) { OnDestroyedInSim(event); }));
    events_.push_back(sim::EventTakeHit::OnRaised.Add([this](const sim::EventTakeHit& event) {
        if (!event.IsVerified() || root_.Get() == nullptr || died_) return;
        if (static_cast<sim::EntityRef>(event.who()) != root_.Get()->EntityRef) return;
        animatorPauseTimeSeconds_ = hitStunTime;
        animatorFlashTimeSeconds_ = hitFlashTime;
        if (engine::Animator* animator = animator_.Get()) animator->SetTrigger("hit");
    }));
    events_.push_back(sim::EventRoundStarted::OnRaised.Add([this](const sim::EventRoundStarted&) {
        EntityViewUpdater* updater = EntityViewUpdater::Instance();
        if (died_ && root_.Get() != nullptr &&
            (updater == nullptr || updater->GetViewObject(root_.Get()->EntityRef) == nullptr))
            GetWorld().Destroy(GetObject());
    }));
}

void CharacterManager::OnDisable() {
    events_.clear();
}

void CharacterManager::OnDestroy() {
    if (LocalAbilityIndicator* indicator = indicator_.Get()) GetWorld().Destroy(indicator->GetObject());
}

sim::Character* CharacterManager::Hero() const {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr || root_.Get() == nullptr || died_) return nullptr;
    sim::Entity* entity = frame->GetEntity(root_.Get()->EntityRef);
    return entity != nullptr ? sim::CastTo<sim::Character>(entity) : nullptr;
}

void CharacterManager::OnDestroyedInSim(const sim::EventCharacterDestroyed& event) {
    if (died_ || root_.Get() == nullptr || event.Character()._entity._ref != root_.Get()->EntityRef) return;
    if (EntityViewUpdater* updater = EntityViewUpdater::Instance()) updater->Unregister(root_.Get()->EntityRef);
    secondsSinceDestroyedInSim_ = 0;
    died_ = true;
}

void CharacterManager::Update() {
    SimRunner* runner = SimRunner::Default();
    if (runner == nullptr || !runner->GameStarted()) return;
    const float dt = GetWorld().Clock().deltaTime;
    sim::Character* hero = Hero();
    if (hero != nullptr) BrushHiding(hero);
    if (secondsSinceDestroyedInSim_) {
        *secondsSinceDestroyedInSim_ += dt;
        EntityViewUpdater* updater = EntityViewUpdater::Instance();
        if (*secondsSinceDestroyedInSim_ >= corpseLifetimeInSeconds ||
            (updater != nullptr && root_.Get() != nullptr && updater->GetViewObject(root_.Get()->EntityRef) != nullptr))
            GetWorld().Destroy(GetObject());
    }
    HitStun(dt);
    UpdateAnimator(hero, dt);
    if (hero != nullptr && !colorHasUpdated_) {
        colorHasUpdated_ = true;
        const glm::vec4 colour = GetColor(hero);
        for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer->GetObject().Name() == "Team") renderer->properties.tint = colour;
    }
    if (hero == nullptr || IsLocalCharacter(hero)) {
        AimingPreview(hero);
        LocalMarker(hero);
    }
}

void CharacterManager::HitStun(float frameTime) {
    animatorPauseTimeSeconds_ = std::max(0.0f, animatorPauseTimeSeconds_ - frameTime);
    animatorFlashTimeSeconds_ = std::max(0.0f, animatorFlashTimeSeconds_ - frameTime);
    if (engine::Animator* animator = animator_.Get()) animator->speed = animatorPauseTimeSeconds_ > 0 ? 0.0f : 1.0f;
    const float red = hitStunTime > 0 ? std::clamp(animatorFlashTimeSeconds_ / hitStunTime, 0.0f, 1.0f) : 0.0f;
    if (CharacterMaterialSwapper* swapper = swapper_.Get()) swapper->SetDiffuseColor({1, 0.15f, 0.1f, red});
}

void CharacterManager::UpdateAnimator(sim::Character* hero, float frameTime) {
    engine::Animator* animator = animator_.Get();
    const bool alive = LocalPlayerQueries::HasHealth(hero);
    if (animator != nullptr) {
        if (dead_ && alive) animator->SetTrigger("revive");
        animator->SetBool("dead", !alive);
    }
    dead_ = !alive;
    if (animatorPauseTimeSeconds_ > 0 || animator == nullptr) return;
    const glm::vec3 step = characterPosition_.Change(alive ? std::optional(GetObject().Position()) : std::nullopt);
    if (frameTime > 0 || !alive) animator->SetFloat("speed", frameTime > 0 ? glm::length(step) / frameTime : 0);
    if (!alive) return;
    if (AnimationData(hero) != nullptr)
        AnimateAbilities(hero, frameTime);
    else
        TriggerAbilities(hero);
}

bool CharacterManager::ShouldFadeTo(const engine::Animator& animator, std::uint32_t stateHash) {
    // The animator reports the state being faded to as its current state while a cross-fade runs.
    return animator.CurrentState(0).shortNameHash != stateHash;
}

const AbilityAnimationData* CharacterManager::AnimationData(sim::Character* hero) {
    if (!animationDataLooked_ && hero != nullptr) {
        animationDataLooked_ = true;
        const sim::CharacterData* body = sim::CharacterOps::Template(hero);
        const AssetBase* container = body != nullptr ? AssetDB::FindAsset(body->Id()) : nullptr;
        const auto* view = container != nullptr ? container->ClientJson().if_contains("view") : nullptr;
        if (view != nullptr && view->is_string())
            animationData_ = AbilityAnimationData::ForHeroView(std::string(view->as_string()));
    }
    return animationData_.get();
}

void CharacterManager::TriggerAbilities(sim::Character* hero) {
    engine::Animator* animator = animator_.Get();
    bool anyActive = false;
    for (int i = 0; i < sim::CharacterFields::AbilitiesSize; ++i) {
        const bool active = hero->Fields.Abilities[i].ChargeTimeInSeconds.HasValue();
        if (active && !abilityActive_[static_cast<std::size_t>(i)]) animator->SetTrigger(AbilityTriggers[i]);
        abilityActive_[static_cast<std::size_t>(i)] = active;
        anyActive = anyActive || active;
    }
    if (!anyActive && animator->HasParameter(AbilityStopped)) animator->SetTrigger(AbilityStopped);
}

void CharacterManager::AnimateAbilities(sim::Character* hero, float frameTime) {
    engine::Animator* animator = animator_.Get();
    const AbilityAnimationData& data = *animationData_;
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
        const auto* state = dynamic_cast<const sim::AbilityActiveState*>(registry->ById(slot.graphState._id));
        if (state == nullptr) continue;
        auto entry = data.Get(state->Guid());
        if (!entry) continue;
        const AssetBase* container = AssetDB::FindAsset(state->Id());
        const auto* flag = container != nullptr ? container->ClientJson().if_contains("animationCancellable") : nullptr;
        const bool cancellable = flag != nullptr && flag->is_bool() && flag->as_bool();
        Animating candidate{cancellable, state, std::move(*entry), slot.timeSinceEnteredState.AsFloat()};
        if (!chosen || chosen->cancellable) {
            chosen = std::move(candidate);
            continue;
        }
        if (!cancellable) WarnAboutOverlappingAnimations(*chosen->state, *state);
    }
    const bool hasNormalizedTime = animator->HasParameter(NormalizedTime);
    if (chosen) {
        const AbilityAnimationData::Entry& entry = chosen->entry;
        const float duration = entry.animationDurationInSeconds > 0 ? entry.animationDurationInSeconds : 1.0f;
        const float t = entry.offsetInSeconds + chosen->timeInState;
        if (!entry.hasExitTime || t < entry.exitTimeInfo.exitTimeInSeconds) {
            if (ShouldFadeTo(*animator, entry.stateHash)) {
                if (animator->HasParameter(AbilityStopped)) animator->ResetTrigger(AbilityStopped);
                animator->CrossFade(entry.stateHash, entry.transitionDurationInSeconds, 0,
                                    std::max(t, 0.0f) / duration);
                animator->Evaluate(0);
            }
        } else if (ShouldFadeTo(*animator, entry.exitTimeInfo.targetState)) {
            animator->CrossFade(entry.exitTimeInfo.targetState, entry.exitTimeInfo.transitionDuration);
        }
        if (hasNormalizedTime) animator->SetFloat(NormalizedTime, t / duration);
        animator->Evaluate(0);
        return;
    }
    // No ability is active, yet the animator may still play one: let it go.
    const std::optional<engine::StateInfo> from = animator->IsInTransition(0) ? animator->FadingFrom(0) : std::nullopt;
    std::optional<AbilityAnimationData::Entry> playing = data.Get(from ? *from : animator->CurrentState(0));
    if (!playing && animator->IsInTransition(0)) playing = data.Get(animator->CurrentState(0));
    if (!playing) return;
    if (animator->HasParameter(AbilityStopped)) animator->SetTrigger(AbilityStopped);
    if (hasNormalizedTime && playing->animationDurationInSeconds > 0)
        animator->SetFloat(NormalizedTime,
                           animator->GetFloat(NormalizedTime) + frameTime / playing->animationDurationInSeconds);
}

void CharacterManager::WarnAboutOverlappingAnimations(const kit::Asset& first, const kit::Asset& second) {
    static std::map<const kit::Asset*, std::set<const kit::Asset*>> duplicatesCache;
    if (!duplicatesCache[&first].insert(&second).second) return;
    engine::Logger::Warn("Multiple non-cancellable animations are active: " + first.Name() + " and " + second.Name());
}

void CharacterManager::BrushHiding(sim::Character* hero) {
    switch (GetCurrentVisibility(hero)) {
    case Visibility::Invisible:
    case Visibility::InBrush:
        ShowBody(false);
        break;
    case Visibility::Visible:
        ShowBody(true);
        if (CharacterMaterialSwapper* swapper = swapper_.Get()) swapper->Swap(HeroMaterials::Type::GameTransparent);
        break;
    case Visibility::NotHidden:
        ShowBody(true);
        if (CharacterMaterialSwapper* swapper = swapper_.Get()) swapper->Swap(HeroMaterials::Type::GameDiffuse);
        break;
    }
}

void CharacterManager::ShowBody(bool shown) {
    bodyShown_ = shown;
    if (auto* showHide = GetObject().GetComponent<ShowHide>()) {
        if (shown)
            showHide->Show();
        else
            showHide->Hide();
        return;
    }
    for (engine::Drawable* drawable : GetObject().GetComponentsInChildren<engine::Drawable>(true))
        if (drawable->GetObject().Name() != "Indicator") drawable->SetEnabled(shown);
    // The panels over the hero (damage numbers, lives, power-ups) would show where a hidden hero stands.
    for (engine::Object* child : GetObject().Children())
        if (child->GetComponent<engine::UiCanvas>() != nullptr) child->SetActive(shown);
}

void CharacterManager::AimingPreview(sim::Character* hero) {
    std::int32_t active = -1;
    const AbilityAim* aim = nullptr;
    bool hasAimView = false;
    if (LocalPlayerQueries::HasHealth(hero))
        for (int i = 0; i < sim::CharacterFields::AbilitiesSize; ++i) {
            const sim::AbilityState& slot = hero->Fields.Abilities[i];
            if (!slot.ChargeTimeInSeconds.HasValue()) continue;
            hasAimView = !AbilityIndicatorFactory::AimViewOf(slot.template_._id).empty();
            aim = AbilityAim::Of(slot.template_._id);
            if (hasAimView || (aim != nullptr && aim->preview != AbilityAim::Preview::None))
                active = slot.template_._id;
            break;
        }
    LocalAbilityIndicator* running = indicator_.Get();
    if (active != indicatorAbility_) {
        if (running != nullptr && (active < 0 || !running->TransitionTo(hero, active))) {
            running->IndicatorComplete(hero);
            running = nullptr;
            indicator_ = nullptr;
        }
        indicatorAbility_ = active;
        if (active >= 0 && running == nullptr) {
            running = hasAimView ? AbilityIndicatorFactory::Create(GetWorld(), active) : nullptr;
            if (running == nullptr && aim != nullptr) running = &LocalAbilityIndicator::Create(GetWorld(), *aim);
            if (running != nullptr) running->InitializeIndicator(hero, *this, active);
            indicator_ = running;
        }
    }
    if (running != nullptr && hero != nullptr) running->UpdateIndicator(hero);
}

void CharacterManager::LocalMarker(sim::Character* hero) {
    engine::Object* marker = marker_.Get();
    if (marker == nullptr) return;
    const bool show = hero != nullptr && LocalPlayerQueries::HasHealth(hero);
    marker->SetActive(show);
    if (!show) return;
    for (engine::MeshRenderer* renderer : marker->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->properties.tint = GetColor(hero);
}

} // namespace client
