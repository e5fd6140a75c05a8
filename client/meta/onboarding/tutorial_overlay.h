#pragma once

#include "client/flow/menu/screen.h"
#include "client/meta/social/referral_screens.h"
#include "platform/engine/animation/controller.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// The new player's road in the lobby: every frame it decides, from the backend's onboarding flags alone,
/// which first step to show: the user-name prompt, the practice match, the hero tutorial, the lootbox
/// tutorial, the referrer offer, the invite prompt or the press-play hint. A restart resumes where the flags
/// stand. Nothing is decided before the backend is ready.
class TutorialOverlay : public Screen<TutorialOverlay> {
public:
    engine::Handle<engine::Object> usernameOverlay;
    engine::Handle<engine::Object> tutorialGame;
    /// The referrer offer that the director fills with a stored referrer; unset, the live offer is asked.
    engine::Handle<AddReferrerOverlay> addReferrerOverlay;
    engine::Handle<engine::Object> pressPlay;
    engine::Handle<engine::Object> addReferralsOverlay;
    engine::Handle<engine::Object> lootboxTutorialOverlay;
    BOOST_DESCRIBE_CLASS(TutorialOverlay, (Screen<TutorialOverlay>),
                         (usernameOverlay, tutorialGame, addReferrerOverlay, pressPlay, addReferralsOverlay,
                          lootboxTutorialOverlay, PlayPressed, AddFriendPressed),
                         (), ())

    /// Which step the director took in its last frame.
    enum class Step {
        Waiting,
        LevelUp,
        Username,
        PracticeMatch,
        HeroTutorial,
        LootboxTutorial,
        Referrer,
        Invite,
        PressPlay
    };

    /// The practice-match button.
    void PlayPressed();
    /// The invite-friends button.
    void AddFriendPressed();
    void Show(engine::Object* panel);
    Step LastStep() const { return step_; }

protected:
    void Start() override;
    void Update() override;

private:
    Step Decide();
    Step step_ = Step::Waiting;
};

/// A menu state that plays one of the onboarding's offline matches; finishing it sets its onboarding flag.
class TutorialBehavior : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
    virtual std::string FieldName() const = 0;
    virtual std::string AnalyticsName() const { return FieldName(); }
    /// The catalogue's tutorial entry that names the scenario.
    virtual std::string TutorialGuid() const = 0;
    /// The template of the match's objective text, under the baked content.
    virtual std::string ObjectivesTemplate() const = 0;
};

/// The walkthrough that teaches the controls.
class ControlsLearnedBehavior : public TutorialBehavior {
public:
    std::string FieldName() const override { return "controlsLearned"; }
    std::string AnalyticsName() const override { return "TutorialWalkthrough"; }
    std::string TutorialGuid() const override { return "tutorial_walkthrough"; }
    std::string ObjectivesTemplate() const override { return "meta/screens/walkthrough_objectives.json"; }
};

/// The practice match against bots.
class PracticeGameBehavior : public TutorialBehavior {
public:
    std::string FieldName() const override { return "practiceGameComplete"; }
    std::string AnalyticsName() const override { return "TutorialGame"; }
    std::string TutorialGuid() const override { return "tutorial_practice"; }
    std::string ObjectivesTemplate() const override { return "meta/screens/practice_objectives.json"; }
};

} // namespace client::UI
