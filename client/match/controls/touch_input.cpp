#include "client/match/controls/touch_input.h"

#include "client/match/controls/ability_aim.h"
#include "client/match/controls/touch_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/ui_skill.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "sim/game/abilities/character_input.h"
#include "sim/state/events.h"

#include <algorithm>
#include <array>

namespace client {
namespace {

engine::Handle<TouchInput>& InstanceHandle() {
    static engine::Handle<TouchInput> touch;
    return touch;
}

glm::vec2 Clamp(glm::vec2 point, ScreenArea bounds, glm::vec2 size) {
    const glm::vec2 lo = bounds.min + size * 0.5f;
    const glm::vec2 hi = bounds.max - size * 0.5f;
    return {std::min(std::max(point.x, lo.x), hi.x), std::min(std::max(point.y, lo.y), hi.y)};
}

/// Whether the input slot's template is an ability input, and the ability slot it drives.
std::optional<int> AbilitySlotOf(sim::Character* hero, int input) {
    if (hero == nullptr || input < 0 || input >= sim::CharacterFields::inputsSize) return std::nullopt;
    const sim::Character_Input& slot = hero->Fields.inputs[input];
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const kit::Asset* asset = registry != nullptr ? registry->ById(slot.template_._id) : nullptr;
    if (dynamic_cast<const sim::AbilityInput*>(asset) == nullptr) return std::nullopt;
    return slot.state.ability.abilityIdx;
}

} // namespace

TouchInput* TouchInput::Instance() {
    return InstanceHandle().Get();
}

void TouchInput::OnCreate() {
    if (InstanceHandle().Get() != nullptr) {
        engine::Logger::Warn("A second TouchInput destroys itself");
        GetWorld().Destroy(GetObject());
        return;
    }
    InstanceHandle() = this;
    buttons_.resize(UISkill::Slots);
    movementPad_.size = 200;
    aimPad_.size = 220;
}

void TouchInput::OnDestroy() {
    if (InstanceHandle().Address() == this) InstanceHandle() = nullptr;
}

void TouchInput::OnEnable() {
    roundEnd_ = false;
    events_.push_back(sim::EventRoundEnded::OnRaised.Add([this](const sim::EventRoundEnded&) { roundEnd_ = true; }));
    events_.push_back(
        sim::EventRoundStarted::OnRaised.Add([this](const sim::EventRoundStarted&) { roundEnd_ = false; }));
    if (TouchManager* touches = TouchManager::Instance()) {
        movementHandler_ = touches->AddTouchStart([this](const engine::Touch& touch) { OnMovementTouch(touch); });
        skillHandler_ = touches->AddTouchStart([this](const engine::Touch& touch) { OnSkillTouch(touch); });
    }
    Layout();
    movementPad_.SetCenter(padRest_);
}

void TouchInput::OnDisable() {
    events_.clear();
    movementPad_.Release();
    aimPad_.Release();
    if (TouchManager* touches = TouchManager::Instance()) {
        touches->RemoveTouchStart(movementHandler_);
        touches->RemoveTouchStart(skillHandler_);
    }
}

void TouchInput::Start() {
    ActivateThis();
}

void TouchInput::Layout() {
    const glm::vec2 screen = GetWorld().ScreenSize();
    const float unit = screen.y;
    touchableArea_ = {{0, 0}, {screen.x * 0.45f, screen.y * 0.75f}};
    padBounds_ = {{unit * 0.03f, unit * 0.03f}, {screen.x * 0.45f, screen.y * 0.75f}};
    movementPad_.size = unit * 0.3f;
    aimPad_.size = unit * 0.34f;
    padRest_ = Clamp({unit * 0.28f, unit * 0.26f}, padBounds_, glm::vec2(movementPad_.size));
    const std::array<glm::vec2, 4> centres{
        glm::vec2{screen.x - unit * 0.2f, unit * 0.2f}, glm::vec2{screen.x - unit * 0.46f, unit * 0.12f},
        glm::vec2{screen.x - unit * 0.42f, unit * 0.38f}, glm::vec2{screen.x - unit * 0.16f, unit * 0.48f}};
    for (std::size_t k = 0; k < buttons_.size(); ++k)
        buttons_[k].rect = ScreenArea::Around(centres[k], glm::vec2(unit * (k == 0 ? 0.2f : 0.15f)));
    extra_.rect = ScreenArea::Around({screen.x * 0.5f, unit * 0.1f}, glm::vec2(unit * 0.13f));
}

glm::vec2 TouchInput::WorldCoordinates(glm::vec2 screen) const {
    engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    if (camera == nullptr) return screen;
    const glm::vec3 up3 = camera->GetObject().Up();
    const glm::vec3 right3 = camera->GetObject().Right();
    glm::vec2 up{up3.x, up3.z};
    glm::vec2 right{right3.x, right3.z};
    if (glm::length(up) < 1e-6f) {
        const glm::vec3 forward = camera->GetObject().Forward();
        up = {forward.x, forward.z};
    }
    if (glm::length(up) > 0) up = glm::normalize(up);
    if (glm::length(right) > 0) right = glm::normalize(right);
    return up * screen.y + right * screen.x;
}

void TouchInput::OnMovementTouch(const engine::Touch& touch) {
    if (!shown_ || movementPad_.pulledState || movementHeld_ || !touchableArea_.Contains(touch.position)) return;
    TouchManager* touches = TouchManager::Instance();
    movementHeld_ = true;
    movementPad_.SetCenter(Clamp(touch.position, padBounds_, glm::vec2(movementPad_.size)));
    touches->WhenTouchDrags(touch, [this](const engine::Touch& drag) { movementPad_.Pull(drag.position); });
    touches->WhenTouchEnds(touch, [this](const engine::Touch&) {
        movementHeld_ = false;
        movementPad_.Release();
        movementPad_.SetCenter(padRest_);
    });
}

void TouchInput::OnSkillTouch(const engine::Touch& touch) {
    if (!shown_ || skillHeld_) return;
    SkillButton* hit = nullptr;
    for (SkillButton& button : buttons_)
        if (button.visible && button.interactable && button.inputIdx && button.rect.Contains(touch.position)) {
            hit = &button;
            break;
        }
    if (extra_.visible && extra_.interactable && extra_.inputIdx && extra_.rect.Contains(touch.position)) hit = &extra_;
    sim::Character* hero = LocalPlayerQueries::LocalCharacter();
    if (hit == nullptr || hero == nullptr || !hit->inputIdx) return;
    const int inputIdx = *hit->inputIdx;
    TouchManager* touches = TouchManager::Instance();
    skillHeld_ = true;
    hit->pressed = true;
    touches->WhenTouchEnds(touch, [this, hit](const engine::Touch&) {
        skillHeld_ = false;
        hit->pressed = false;
    });
    localInputState.skill = inputIdx;
    if (const std::optional<int> slot = AbilitySlotOf(hero, inputIdx);
        slot && *slot >= 0 && *slot < sim::CharacterFields::AbilitiesSize) {
        const sim::AbilityState& ability = hero->Fields.Abilities[*slot];
        if (ability.CooldownRemainingInSeconds > kit::FP::Zero) hit->cooldownMark = 0.4f;
        const AbilityAim* aim = AbilityAim::Of(ability.template_._id);
        if (aim != nullptr && aim->CanBeAimed()) {
            aimTap_ = aim->defaultTapMagnitude;
            StartAiming(touch);
            return;
        }
    }
    localInputState.castState = CastState::Cast;
    touches->WhenTouchEnds(touch, [this](const engine::Touch&) { localInputState.castState = CastState::None; });
}

void TouchInput::StartAiming(const engine::Touch& touch) {
    TouchManager* touches = TouchManager::Instance();
    aiming_ = true;
    hasExitedDeadzone_ = false;
    aimPad_.visible = true;
    aimPad_.Release();
    aimPad_.SetCenter(touch.position);
    localInputState.fireDirection_WorldCoordinates.reset();
    localInputState.castState = CastState::Cast;
    touches->WhenTouchDrags(touch, [this](const engine::Touch& drag) { aimPad_.Pull(drag.position); });
    touches->WhenTouchEnds(touch, [this](const engine::Touch&) {
        aiming_ = false;
        aimPad_.visible = false;
        aimPad_.Release();
        localInputState.castState = CastState::None;
    });
}

void TouchInput::MovementStep() {
    const glm::vec2 pull = movementPad_.pulledState ? movementPad_.pulledState->pullDirection : glm::vec2(0.0f);
    const glm::vec2 ground = WorldCoordinates(pull);
    localInputState.moveDirection_WorldCoordinates = ground;
    if (glm::length(ground) > 0.01f) localInputState.rotationFromZ = SignedAngleDegrees({0, 1}, ground) * 0.017453292f;
}

void TouchInput::AimingStep() {
    if (!aiming_) return;
    if (LocalPlayerQueries::LocalCharacter() == nullptr) {
        localInputState.castState = CastState::None;
        return;
    }
    localInputState.castState = CastState::Cast;
    const float n = aimPad_.pulledState ? aimPad_.pulledState->pullMagnitude_Normalized : 0.0f;
    if (n < deadzone && !hasExitedDeadzone_) {
        localInputState.fireDirection_WorldCoordinates.reset();
        localInputState.fireMagnitude_normalized = aimTap_;
        return;
    }
    const glm::vec2 direction = aimPad_.pulledState ? aimPad_.pulledState->pullDirection : glm::vec2(0.0f);
    localInputState.fireDirection_WorldCoordinates = WorldCoordinates(direction);
    localInputState.fireMagnitude_normalized = n >= deadzone && deadzone < 1 ? (n - deadzone) / (1 - deadzone) : 0;
    hasExitedDeadzone_ = true;
}

void TouchInput::ButtonsStep() {
    UISkill::GetAbilityIndices(indices_);
    const auto& abilities = UISkill::CacheAbilities();
    const float dt = GetWorld().Clock().deltaTime;
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        SkillButton& button = buttons_[k];
        button.visible = k < indices_.size();
        button.inputIdx = button.visible ? std::optional<int>(indices_[k]) : std::nullopt;
        button.ability = button.visible ? abilities[static_cast<std::size_t>(indices_[k])] : 0;
        button.cooldownMark = std::max(0.0f, button.cooldownMark - dt);
        if (sim::Character* hero = LocalPlayerQueries::LocalCharacter(); hero != nullptr && button.visible)
            button.interactable = k >= held_.size() || !held_[k];
    }
    extra_.visible = false;
    extra_.inputIdx.reset();
    extra_.cooldownMark = std::max(0.0f, extra_.cooldownMark - dt);
    sim::Character* hero = LocalPlayerQueries::LocalCharacter();
    if (hero == nullptr) return;
    for (int i = 0; i < sim::CharacterFields::inputsSize; ++i) {
        const sim::Character_Input& slot = hero->Fields.inputs[i];
        if (!slot.active || AbilitySlotOf(hero, i)) continue;
        extra_.visible = true;
        extra_.inputIdx = i;
        return;
    }
}

bool TouchInput::ButtonsBuilt() const {
    return !buttons_.empty() && buttons_.front().visible;
}

void TouchInput::SetButtonInteractable(std::size_t index, bool interactable) {
    if (index >= buttons_.size()) return;
    if (held_.size() < buttons_.size()) held_.resize(buttons_.size(), false);
    held_[index] = !interactable;
    buttons_[index].interactable = interactable;
}

void TouchInput::Show(bool shown) {
    shown_ = shown;
    if (shown) return;
    aimPad_.visible = false;
}

void TouchInput::Update() {
    ModuleStep();
    Layout();
    if (!movementPad_.pulledState && !movementHeld_) movementPad_.SetCenter(padRest_);
    Show(LocalPlayerQueries::IsAlive() && !roundEnd_);
    ButtonsStep();
    MovementStep();
    AimingStep();
}

} // namespace client
