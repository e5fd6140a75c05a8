/*
 * Turns a finger on a skill button into a selected input slot, a cast state and, for aimable
 * abilities, a direction and length. OnTouch accepts a press and registers end callbacks that undo
 * it; StartAiming adds the pad and its drag callback when the ability can be aimed. Step then runs
 * AimingStep, which converts the pad's pull into the aim. All of them write the InputState given
 * to OnBecomesActive, which must outlive the presses.
 */
#include "client/match/controls/touch_skill_area.h"

#include "client/match/controls/circle_pad_input.h"
#include "client/match/controls/touch_manager.h"
#include "client/match/local_player_queries.h"
#include "platform/engine/platform/logger.h"
#include "sim/game/abilities/character_input.h"
#include "sim/state/entities.h"

namespace client {
namespace {

/// The ability slot that the hero's input slot `input` drives, when that input is an ability input.
std::optional<int> AbilitySlotOf(const sim::Character& hero, int input) {
    if (input < 0 || input >= sim::CharacterFields::inputsSize) return std::nullopt;
    const sim::Character_Input& slot = hero.Fields.inputs[input];
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const kit::Asset* asset = registry != nullptr ? registry->ById(slot._template._id) : nullptr;
    // Casting a null asset also gives null, so a missing registry, an unknown id and an input of
    // another kind all end here. state.ability is read only past this point.
    if (dynamic_cast<const sim::AbilityInput*>(asset) == nullptr) return std::nullopt;
    const int ability = slot.state.ability.abilityIdx;
    if (ability < 0 || ability >= sim::CharacterFields::AbilitiesSize) return std::nullopt;
    return ability;
}

} // namespace

void TouchSkillArea::Hide() {
    shown_ = false;
    circlePad.visible = false;
}

void TouchSkillArea::OnBecomesActive(InputState& state) {
    state_ = &state;
    if (TouchManager* touches = TouchManager::Instance()) {
        handler_ = touches->AddTouchStart([this](const engine::Touch& touch) { OnTouch(touch); });
        listening_ = true;
    }
}

void TouchSkillArea::OnBecomesInactive() {
    if (TouchManager* touches = TouchManager::Instance(); touches != nullptr && listening_)
        touches->RemoveTouchStart(handler_);
    listening_ = false;
    aiming = false;
    circlePad.visible = false;
    circlePad.Release();
}

SkillButton* TouchSkillArea::HitTest(glm::vec2 point) {
    SkillButton* hit = nullptr;
    for (SkillButton* button : bottomRightButtons)
        if (button->Hit(point)) {
            hit = button;
            break;
        }
    // Searched even after a hit above, so where the two groups overlap the bottom centre button
    // wins.
    for (ExtraSkillButton& extra : bottomCenterButtons)
        if (extra.skillButton.Hit(point)) {
            hit = &extra.skillButton;
            break;
        }
    return hit;
}

void TouchSkillArea::OnTouch(const engine::Touch& touch) {
    if (hasActiveTouch_ || !shown_ || state_ == nullptr) return;
    if (!bottomRightButtons.Initialized()) {
        engine::Logger::Info("!bottomRightButtons.Initialized(): no skills to activate");
        return;
    }
    SkillButton* button = HitTest(touch.position);
    const sim::Character* hero = LocalPlayerQueries::LocalCharacter();
    TouchManager* touches = TouchManager::Instance();
    // Everything that can refuse the press is tested before hasActiveTouch_ is set, because the
    // flag is cleared only by the end callback registered below.
    if (button == nullptr || !button->inputIdx || hero == nullptr || touches == nullptr) return;
    const int input = *button->inputIdx;
    hasActiveTouch_ = true;
    touches->WhenTouchEnds(touch, [this](const engine::Touch&) { hasActiveTouch_ = false; });
    button->SetPressed();
    // The button is kept by pointer until the finger lifts, so the button containers must not move
    // or drop their elements during a press.
    touches->WhenTouchEnds(touch, [button](const engine::Touch&) { button->SetUnpressed(); });
    state_->skill = input;
    if (const std::optional<int> slot = AbilitySlotOf(*hero, input)) {
        const sim::AbilityState& ability = hero->Fields.Abilities[*slot];
        if (ability.CooldownRemainingInSeconds > kit::FP::Zero) button->TriggerCooldownFeedback();
        const AbilityAim* aim = AbilityAim::Of(ability._template._id);
        if (aim != nullptr && aim->CanBeAimed()) {
            button->icon = touch.position;
            // Aiming sets and ends the cast state itself, so this path returns before the plain
            // cast below.
            StartAiming(touch, *aim, [button] { button->icon.reset(); });
            return;
        }
    }
    state_->castState = CastState::Cast;
    touches->WhenTouchEnds(touch, [this](const engine::Touch&) { state_->castState = CastState::None; });
}

void TouchSkillArea::StartAiming(const engine::Touch& touch, const AbilityAim& ability, std::function<void()> release) {
    TouchManager* touches = TouchManager::Instance();
    aiming = true;
    hasExitedDeadzone = false;
    aimingAbility = &ability;
    circlePad.visible = true;
    circlePad.Release();
    circlePad.SetCenter(touch.position);
    // Forgets the direction of an earlier aim, so this press starts out unaimed.
    state_->fireDirection_WorldCoordinates.reset();
    state_->castState = CastState::Cast;
    touches->WhenTouchDrags(touch, [this](const engine::Touch& drag) { circlePad.Pull(drag.position); });
    touches->WhenTouchEnds(touch, [this, release = std::move(release)](const engine::Touch&) {
        aiming = false;
        circlePad.visible = false;
        circlePad.Release();
        state_->castState = CastState::None;
        release();
    });
}

void TouchSkillArea::AimingStep(engine::World& world) {
    if (!aiming || state_ == nullptr) return;
    if (LocalPlayerQueries::LocalCharacter() == nullptr) {
        state_->castState = CastState::None;
        return;
    }
    // Set again on each step, so the cast resumes if the hero was missing for a while and the
    // finger is still down.
    state_->castState = CastState::Cast;
    const float n = circlePad.pulledState ? circlePad.pulledState->pullMagnitude_Normalized : 0.0f;
    // Once the pull has left the dead zone, this branch stays closed for the rest of the press:
    // pulling back in gives magnitude 0, not the tap magnitude.
    if (n < deadzone && !hasExitedDeadzone) {
        state_->fireDirection_WorldCoordinates.reset();
        state_->fireMagnitude_normalized = aimingAbility != nullptr ? aimingAbility->defaultTapMagnitude : 0.0f;
        return;
    }
    const glm::vec2 direction = circlePad.pulledState ? circlePad.pulledState->pullDirection : glm::vec2(0.0f);
    state_->fireDirection_WorldCoordinates = CirclePadInput::WorldCoordinates(world, direction);
    // Rescales the pull so that it starts from 0 at the edge of the dead zone: with deadzone 0.2,
    // a pull of 0.6 gives 0.4 / 0.8 = 0.5. Testing deadzone < 1 keeps the divisor above zero.
    state_->fireMagnitude_normalized = n >= deadzone && deadzone < 1 ? (n - deadzone) / (1 - deadzone) : 0.0f;
    hasExitedDeadzone = true;
}

void TouchSkillArea::Step(engine::World& world) {
    bottomRightButtons.Step();
    for (ExtraSkillButton& extra : bottomCenterButtons) extra.Step();
    AimingStep(world);
}

} // namespace client
