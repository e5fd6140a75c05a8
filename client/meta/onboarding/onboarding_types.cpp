/*
 * Enters the onboarding overlays, texts and visibility helpers in the engine's component table,
 * and the two onboarding menu states in the behaviour table.
 */
#include "client/meta/meta_types.h"
#include "client/meta/onboarding/disable_during_walkthrough.h"
#include "client/meta/onboarding/lootbox_tutorial_overlay.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/onboarding/try_rookie_views.h"
#include "client/meta/onboarding/tutorial_objective_text.h"
#include "client/meta/onboarding/tutorial_overlay.h"
#include "platform/engine/data/component_type.h"

namespace client {

// Has no guard against repeated calls of its own; it relies on the flag in RegisterMetaTypes to be
// reached once.
void RegisterOnboardingTypes() {
    using engine::ComponentTypes;
    ComponentTypes::Register<UI::TutorialOverlay>();
    ComponentTypes::Register<RookieTutorialOverlay>();
    ComponentTypes::Register<TutorialObjectiveText>();
    ComponentTypes::Register<DisableDuringWalkthrough>();
    ComponentTypes::Register<ShowDuringTryRookie>();
    ComponentTypes::Register<RookieTryTextEvent>();
    ComponentTypes::Register<UI::LootboxTutorialOverlay>();
    using engine::StateBehaviourTypes;
    // Menu-state behaviours have their own table, so registering them as components would not
    // stand in for these calls.
    StateBehaviourTypes::Register<UI::ControlsLearnedBehavior>();
    StateBehaviourTypes::Register<UI::PracticeGameBehavior>();
}

} // namespace client
