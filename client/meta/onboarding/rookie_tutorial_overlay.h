#pragma once

#include "client/foundation/singleton.h"
#include "client/meta/heroes/hero_screens.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/image_view.h"

#include <boost/describe.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace client {

/// The hero tutorial in the lobby: collect the tutorial's hero on the victory road, find it among all heroes,
/// read its four abilities, perhaps try it, and select it. Each stage shows its overlay objects; stages that
/// wait for the player's own action advance by the overlay's buttons (`NextStage`), the others by watching the
/// menus. Completing it sets the onboarding flag "rookieSelectionComplete".
class RookieTutorialOverlay : public Singleton<RookieTutorialOverlay> {
public:
    enum class Stage : std::int32_t {
        None,
        OpenVictoryRoad,
        CollectRookie,
        CloseVictoryRoad,
        ShowAllHeroes,
        SelectRookieCard,
        SelectRookieAbilities,
        CloseRookieAbilities,
        TryRookie,
        ExitTryRookie,
        SelectRookieHero,
        Complete
    };
    /// Objects shown (or, for `disableInState`, hidden) during the named stages.
    struct StateObjectMapping {
        engine::Handle<engine::Object> obj;
        std::vector<std::int32_t> stages;
        /// An overlay that points at the lobby's own buttons: it stands only while the lobby shows, so that it
        /// never covers the pages opened over it.
        bool onlyOverLobby = false;
        BOOST_DESCRIBE_CLASS(StateObjectMapping, (), (obj, stages, onlyOverLobby), (), ())
    };
    /// The overlay's copy of one of the hero page's ability buttons, standing over it.
    struct AbilityButton {
        engine::Handle<engine::Object> button;
        engine::Handle<engine::ImageView> image;
        engine::Handle<engine::Object> glow;
        engine::Handle<engine::Object> arrow;
        engine::Handle<engine::Object> dimming;
        BOOST_DESCRIBE_CLASS(AbilityButton, (), (button, image, glow, arrow, dimming), (), ())
    };
    std::vector<StateObjectMapping> overlays;
    std::vector<StateObjectMapping> disableInState;
    std::string unlockRookieReward;            ///< The victory-road reward's guid; the road's first reward without one.
    std::string rookieHero;                    ///< The hero taught; without one, the hero the reward unlocks.
    std::vector<AbilityButton> abilityButtons; ///< Four, in the order of the hero page's buttons.
    engine::Handle<UI::HeroSelectable> overlayCard; ///< The hero's card drawn on the overlay when it is to be picked.
    BOOST_DESCRIBE_CLASS(RookieTutorialOverlay, (),
                         (overlays, disableInState, unlockRookieReward, rookieHero, abilityButtons, overlayCard,
                          NextStage, AbilityPressed0, AbilityPressed1, AbilityPressed2, AbilityPressed3),
                         (), ())

    /// A try match of the hero started from the tutorial; survives the scene change into and out of it.
    static inline bool inTryRookie = false;

    void StartRookieTutorial();
    void SetStage(Stage stage);
    /// The overlay's buttons: on to the next stage, opening the victory road, the hero list or the hero's
    /// description when leaving the stage that points at it.
    void NextStage();
    /// The overlay's four ability buttons; only the next one in order counts, and it opens that ability's
    /// description on the hero page.
    void AbilityPressed(std::int32_t index);
    void AbilityPressed0() { AbilityPressed(0); }
    void AbilityPressed1() { AbilityPressed(1); }
    void AbilityPressed2() { AbilityPressed(2); }
    void AbilityPressed3() { AbilityPressed(3); }
    /// The hero taught: `rookieHero`, or the hero the tutorial's reward unlocks.
    std::string RookieHero() const;
    void TryRookie();
    bool TutorialActive() const;
    Stage GetCurrentStage() const { return TutorialActive() ? currentStage_ : Stage::None; }
    std::int32_t NextAbilityIndex() const { return nextAbilityIndex_; }
    /// The name reported when `stage` is left; empty for the two that report nothing.
    static std::string AnalyticsName(Stage stage);

protected:
    void Start() override;
    void Update() override;

private:
    bool RewardCollected() const;
    void ShowAbilityButtons();
    /// Lays the overlay's card of the hero exactly over the list's own card of it, so that the list shows the
    /// hero once, lit above the dimming, and every other card stays in sight.
    void CoverListCard();
    Stage currentStage_ = Stage::None;
    std::int32_t nextAbilityIndex_ = 0;
};

} // namespace client
