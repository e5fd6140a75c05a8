/*
 * Drives the menu's navigation state machine by writing parameters on the animator of its own
 * object. Facts about the connection, the backend and the room come from a replaceable callback
 * and are copied into bools, while one-off events arrive as triggers. A fired trigger is
 * remembered with its frame and withdrawn in `LateUpdate` once the animators have had a chance to
 * use it, so it cannot cause a transition much later. `Animate` supplies the timing for that
 * decision.
 */
#include "client/flow/menu/menu_ui_animator.h"

#include "platform/engine/platform/logger.h"
#include "platform/kit/log.h"

#include <algorithm>
#include <utility>

namespace client {

namespace {

// One source shared by all instances, created on first use and empty until `SetFactSource` is
// called.
std::function<NavigationFacts()>& FactSource() {
    static std::function<NavigationFacts()> source;
    return source;
}

} // namespace

void MenuUIAnimator::SetFactSource(std::function<NavigationFacts()> source) {
    FactSource() = std::move(source);
}

engine::Animator* MenuUIAnimator::GetAnimator() const {
    if (!animator_) animator_ = GetComponent<engine::Animator>();
    return animator_.Get();
}

// Matches the type as well as the name, and is false without an animator or controller. Callers
// rely on this to use `GetAnimator()` unchecked after a true result.
bool MenuUIAnimator::Has(std::string_view name, engine::ParameterType type) const {
    const engine::Animator* animator = GetAnimator();
    const engine::Controller* controller = animator ? animator->GetController() : nullptr;
    if (!controller) return false;
    return std::ranges::any_of(controller->parameters, [&](const engine::Parameter& parameter) {
        return parameter.name == name && parameter.type == type;
    });
}

void MenuUIAnimator::SetBool(std::string_view name, bool value) {
    if (Has(name, engine::ParameterType::Bool)) GetAnimator()->SetBool(name, value);
}

bool MenuUIAnimator::GetBool(std::string_view name) const {
    return Has(name, engine::ParameterType::Bool) && GetAnimator()->GetBool(name);
}

void MenuUIAnimator::SetTrigger(std::string_view trigger) {
    if (!Has(trigger, engine::ParameterType::Trigger)) {
        engine::Logger::Warn(kit::Format("The menu navigation has no trigger \"{0}\"", trigger));
        return;
    }
    GetAnimator()->SetTrigger(trigger);
    const std::uint64_t frame = GetWorld().Clock().frameCount;
    // Keeps one entry per name. A leftover entry from the previous frame would otherwise make
    // `LateUpdate` reset the trigger that was just fired again.
    std::erase_if(fired_, [&](const FiredTrigger& fired) { return fired.name == trigger; });
    fired_.push_back({std::string(trigger), frame, animatedFrame_ != frame});
}

void MenuUIAnimator::Loading() {
    SetTrigger(MenuParameter::LoadingGame);
    // Evaluates at once, so the loading transition does not wait for the next animator step.
    UpdateWithoutAdvancingTime();
}

void MenuUIAnimator::UpdateParameters() {
    // With no source set, a default-constructed set of facts is used.
    const NavigationFacts facts = FactSource() ? FactSource()() : NavigationFacts{};
    SetBool(MenuParameter::ConnectedToRealtime, facts.connectedToRealtime);
    // Requires the backend first, since `controlsLearned` may be false merely because nothing has
    // been loaded; the walkthrough would then launch too early.
    SetBool(MenuParameter::LaunchWalkthrough, facts.backendInitialized && !facts.controlsLearned);
    SetBool(MenuParameter::EnableTutorial, facts.remoteConfigInitialized && facts.enableTutorial);
    SetBool(MenuParameter::Admin, facts.backendInitialized && facts.viewAsAdmin);
    SetInRealtimeRoom(facts.inRoom);
    // Combined with `inRoom`, so a room property that is still set does not count outside a room.
    SetInCustomRoom(facts.inRoom && facts.customRoomProperty);
    SetPreGame(facts.inRoom && facts.preGameProperty);
}

void MenuUIAnimator::UpdateWithoutAdvancingTime() {
    UpdateParameters();
    // A step of zero seconds lets transitions react to the fresh parameters without moving any
    // animation forward.
    if (engine::Animator* animator = GetAnimator()) animator->Evaluate(0);
}

bool MenuUIAnimator::IsChoosingHero() const {
    return GetBool(MenuParameter::HeroSelection) || GetBool(MenuParameter::HeroDescription);
}

// Moves nothing itself; it just records that this frame's animation step has come, which
// `SetTrigger` compares against.
void MenuUIAnimator::Animate(float deltaSeconds) {
    static_cast<void>(deltaSeconds);
    animatedFrame_ = GetWorld().Clock().frameCount;
}

void MenuUIAnimator::LateUpdate() {
    // Every trigger still here has been through an animator step that did not take it.
    const std::uint64_t frame = GetWorld().Clock().frameCount;
    engine::Animator* animator = GetAnimator();
    std::erase_if(fired_, [&](const FiredTrigger& fired) {
        // A trigger fired in frame 10 before `Animate` is withdrawn at the end of frame 10. One
        // fired after `Animate` has missed that step, so it survives until `LateUpdate` of frame
        // 11.
        const bool evaluated = fired.frame < frame || fired.beforeAnimators;
        if (evaluated && animator) animator->ResetTrigger(fired.name);
        return evaluated;
    });
}

void PassThroughBehavior::OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) {
    static_cast<void>(state), static_cast<void>(layer);
    // Evaluates again on entry, so a state whose exit condition already holds is left at once
    // instead of lasting a frame.
    animator.Evaluate(0);
}

void ExitVictoryRoad::OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) {
    static_cast<void>(animator), static_cast<void>(state), static_cast<void>(layer);
    // Clears the flag on entering the state that carries this behaviour, and does nothing when no
    // driver exists.
    if (MenuUIAnimator* driver = MenuUIAnimator::Instance()) driver->SetVictoryRoad(false);
}

} // namespace client
