#pragma once

#include "client/match/views/animator_bools.h"
#include "client/meta/progression/end_game_rewards_screen.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

#include <functional>
#include <string>
#include <vector>

namespace client::UI {

/// Reveals the rewards screen in order: the hero grows in, the containers and base gains appear, the bars fill
/// with the base gain, then the new-player bonus (when it applies), the party bonus, the happy-hour bonus (when
/// it applies), then Done. Each stage waits its authored delay; a tap skips the current wait, or speeds up the
/// current bars. An element group is shown by setting the value of each of its `SetAnimatorBool`s.
class EndGameRewardsScreenAnimation : public engine::Component {
public:
    /// One stage of the reveal: what it does on entry, every frame, on a tap and on leaving. A callback that is
    /// not given does nothing.
    struct State {
        std::string name;
        std::function<void()> onEnter;
        std::function<void()> update;
        std::function<void()> next;
        std::function<void()> onExit;

        void OnEnter() const { Run(onEnter); }
        void Update() const { Run(update); }
        void Next() const { Run(next); }
        void OnExit() const { Run(onExit); }

    private:
        static void Run(const std::function<void()>& callback) {
            if (callback) callback();
        }
    };

    float baseElementsDelay = 0.5f; ///< Seconds the hero takes to grow in.
    float baseGainElementsDelay = 0.4f;
    float xpSliderDelay = 0.4f;
    float onboardBonusElementsDelay = 0.4f;
    float partyBonusElementsDelay = 0.4f;
    float partyBonusSliderDelay = 0.3f;
    float happyHourElementsDelay = 0.4f;
    float happyHourSliderDelay = 0.3f;
    float doneElementsDelay = 0.4f;
    std::vector<engine::Handle<SetAnimatorBool>> baseElements;
    std::vector<engine::Handle<SetAnimatorBool>> baseGainElements;
    std::vector<engine::Handle<SetAnimatorBool>> onboardBonusElements;
    std::vector<engine::Handle<SetAnimatorBool>> partyBonusElements;
    std::vector<engine::Handle<SetAnimatorBool>> happyHourElements;
    std::vector<engine::Handle<SetAnimatorBool>> doneElements;
    engine::Handle<engine::Object> heroScale;
    engine::Handle<EndGameRewardsScreen> sliderAnimators; ///< The screen whose bars the stages fill.
    BOOST_DESCRIBE_CLASS(EndGameRewardsScreenAnimation, (),
                         (baseElementsDelay, baseGainElementsDelay, xpSliderDelay, onboardBonusElementsDelay,
                          partyBonusElementsDelay, partyBonusSliderDelay, happyHourElementsDelay, happyHourSliderDelay,
                          doneElementsDelay, baseElements, baseGainElements, onboardBonusElements, partyBonusElements,
                          happyHourElements, doneElements, heroScale, sliderAnimators, NextState),
                         (), ())

    // The stages, in the order they normally run.
    State heroPopIn;
    State showContainers;
    State showBaseGains;
    State baseGainSlider;
    State onboardBonusDelay;
    State showOnboardBonus;
    State onboardBonusSlider;
    State partyBonusDelay;
    State showPartyBonus;
    State partyBonusSlider;
    State happyHourDelay;
    State showHappyHour;
    State happyHourSlider;
    State doneDelay;
    State done;

    EndGameRewardsScreenAnimation();
    EndGameRewardsScreenAnimation(const EndGameRewardsScreenAnimation&) = delete;
    EndGameRewardsScreenAnimation& operator=(const EndGameRewardsScreenAnimation&) = delete;

    /// Starts again from the hero's pop-in (each showing of the screen).
    void Restart();
    /// A tap: the current stage's `next`.
    void NextState();
    /// Leaves the current stage for `state` (one of the stages above).
    void ChangeState(const State& state);
    const State& CurrentState() const { return *state_; }
    float StateTimer() const { return stateTimer_; }

protected:
    void OnCreate() override { Restart(); }
    void Update() override;

private:
    /// A stage that shows `group` on entry and moves on to `following` after `delay` seconds or at a tap.
    void ShowThenWait(State& state, std::vector<engine::Handle<SetAnimatorBool>>* group, const float* delay,
                      const State& following);
    /// A stage that fills bars through `animate`, leaving for what `following` chooses once they have finished.
    void FillBars(State& state, void (EndGameRewardsScreen::*animate)(std::function<void()>),
                  std::function<const State&()> following);
    /// The live record's rewards, or null.
    const DetailedRewards* Rewards() const;
    const State* state_ = &heroPopIn;
    float stateTimer_ = 0;
};

} // namespace client::UI
