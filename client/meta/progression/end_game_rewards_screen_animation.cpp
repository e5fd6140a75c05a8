/*
 * Wires the reveal's stages into a state machine and runs one of them at a time. The constructor
 * gives the stages their callbacks; Update and NextState pass a frame or a tap to the current one,
 * whose callback calls ChangeState to move on. Waiting stages leave by stateTimer_, which starts
 * from zero in each stage, while filling stages leave when the screen reports its bars finished.
 * The callbacks hold this and references to the member stages, so they are good just as long as
 * the component stays where it was built.
 */
#include "client/meta/progression/end_game_rewards_screen_animation.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client::UI {

namespace {

void Show(const std::vector<engine::Handle<SetAnimatorBool>>& group) {
    for (const auto& handle : group)
        if (SetAnimatorBool* element = handle.Get()) element->SetValue(true);
}

} // namespace

EndGameRewardsScreenAnimation::EndGameRewardsScreenAnimation() {
    heroPopIn.name = "heroPopIn";
    heroPopIn.onEnter = [this] {
        if (engine::Object* hero = heroScale.Get()) hero->local.scale = glm::vec3(0.0f);
    };
    heroPopIn.update = [this] {
        // The scale is the elapsed share of the delay: after 0.25 s of 0.5 s the hero stands at
        // half size. The min stops a long frame from overshooting full size, and a delay of zero
        // gives full size without dividing by it.
        if (engine::Object* hero = heroScale.Get())
            hero->local.scale =
                glm::vec3(baseElementsDelay > 0 ? std::min(stateTimer_ / baseElementsDelay, 1.0f) : 1.0f);
        if (stateTimer_ >= baseElementsDelay) ChangeState(showContainers);
    };
    heroPopIn.next = [this] {
        // A tap can come halfway through the growth, and no later stage touches the scale, so full
        // size is set before leaving.
        if (engine::Object* hero = heroScale.Get()) hero->local.scale = glm::vec3(1.0f);
        ChangeState(showContainers);
    };
    showContainers.name = "showContainers";
    ShowThenWait(showContainers, &baseElements, &baseGainElementsDelay, showBaseGains);
    showBaseGains.name = "showBaseGains";
    ShowThenWait(showBaseGains, &baseGainElements, &xpSliderDelay, baseGainSlider);
    baseGainSlider.name = "baseGainSlider";
    FillBars(baseGainSlider, &EndGameRewardsScreen::AnimateGained, [this]() -> const State& {
        const DetailedRewards* rewards = Rewards();
        // Without a record, or without the new-player bonus, the three onboarding stages are
        // skipped.
        return rewards && rewards->onboarding ? onboardBonusDelay : partyBonusDelay;
    });
    onboardBonusDelay.name = "onboardBonusDelay";
    ShowThenWait(onboardBonusDelay, nullptr, &onboardBonusElementsDelay, showOnboardBonus);
    showOnboardBonus.name = "showOnboardBonus";
    ShowThenWait(showOnboardBonus, &onboardBonusElements, nullptr, onboardBonusSlider);
    onboardBonusSlider.name = "onboardBonusSlider";
    FillBars(onboardBonusSlider, &EndGameRewardsScreen::AnimateOnboarding,
             [this]() -> const State& { return partyBonusDelay; });
    partyBonusDelay.name = "partyBonusDelay";
    ShowThenWait(partyBonusDelay, nullptr, &partyBonusElementsDelay, showPartyBonus);
    showPartyBonus.name = "showPartyBonus";
    ShowThenWait(showPartyBonus, &partyBonusElements, &partyBonusSliderDelay, partyBonusSlider);
    partyBonusSlider.name = "partyBonusSlider";
    FillBars(partyBonusSlider, &EndGameRewardsScreen::AnimatePartyBonusGained, [this]() -> const State& {
        const DetailedRewards* rewards = Rewards();
        return rewards && rewards->happyHour ? happyHourDelay : doneDelay;
    });
    happyHourDelay.name = "happyHourDelay";
    ShowThenWait(happyHourDelay, nullptr, &happyHourElementsDelay, showHappyHour);
    showHappyHour.name = "showHappyHour";
    ShowThenWait(showHappyHour, &happyHourElements, &happyHourSliderDelay, happyHourSlider);
    happyHourSlider.name = "happyHourSlider";
    FillBars(happyHourSlider, &EndGameRewardsScreen::AnimateHappyHourGained,
             [this]() -> const State& { return doneDelay; });
    doneDelay.name = "doneDelay";
    ShowThenWait(doneDelay, nullptr, &doneElementsDelay, done);
    done.name = "done";
    done.onEnter = [this] { Show(doneElements); };
}

// The delay is taken by address and read again each frame, so a value set after the constructor
// has run still counts.
void EndGameRewardsScreenAnimation::ShowThenWait(State& state, std::vector<engine::Handle<SetAnimatorBool>>* group,
                                                 const float* delay, const State& following) {
    if (group) state.onEnter = [group] { Show(*group); };
    // Without a delay of its own the stage moves on in its first frame.
    state.update = [this, delay, &following] {
        if (stateTimer_ >= (delay ? *delay : 0.0f)) ChangeState(following);
    };
    state.next = [this, &following] { ChangeState(following); };
}

void EndGameRewardsScreenAnimation::FillBars(State& state, void (EndGameRewardsScreen::*animate)(std::function<void()>),
                                             std::function<const State&()> following) {
    // The chooser is copied into each finished callback, not moved, because a restarted reveal can
    // enter the same stage again.
    state.onEnter = [this, &state, animate, following = std::move(following)] {
        // A bar that reports after the reveal was restarted finds another stage current and changes nothing.
        auto finished = [this, &state, following] {
            if (state_ == &state) ChangeState(following());
        };
        // The callback may run inside onEnter itself, for instance when there is no screen.
        // ChangeState has made this stage current by then, so the check above passes and the
        // reveal goes on.
        if (EndGameRewardsScreen* screen = sliderAnimators.Get())
            (screen->*animate)(finished);
        else
            finished();
    };
    // A tap does not leave the stage: the bars skip ahead, and the stage changes once they report
    // back.
    state.next = [this] {
        if (EndGameRewardsScreen* screen = sliderAnimators.Get()) screen->NextSliderState();
    };
}

const DetailedRewards* EndGameRewardsScreenAnimation::Rewards() const {
    const EndGameRewardsScreen* screen = sliderAnimators.Get();
    if (!screen) return nullptr;
    const auto& record = screen->InitInfo();
    return record ? record->rewards.get() : nullptr;
}

// Sets the stage directly instead of through ChangeState, so the interrupted stage's onExit does
// not run.
void EndGameRewardsScreenAnimation::Restart() {
    state_ = &heroPopIn;
    stateTimer_ = 0;
    heroPopIn.OnEnter();
}

void EndGameRewardsScreenAnimation::ChangeState(const State& state) {
    state_->OnExit();
    // The stage and timer are set before OnEnter because entering a filling stage may call
    // ChangeState again from within; set afterwards, they would overwrite the newer stage.
    state_ = &state;
    stateTimer_ = 0;
    state_->OnEnter();
}

void EndGameRewardsScreenAnimation::Update() {
    const EndGameRewardsScreen* screen = sliderAnimators.Get();
    if (screen && !screen->IsScreenInstanceVisible()) return; // Nothing moves behind a hidden panel.
    stateTimer_ += GetWorld().Clock().deltaTime;
    state_->Update();
}

void EndGameRewardsScreenAnimation::NextState() {
    state_->Next();
}

} // namespace client::UI
