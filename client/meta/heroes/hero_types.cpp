/*
 * Enters the hero screens' components, from single cards and badges up to the two whole screens,
 * in the engine's component table, and their two menu-state behaviours in a separate table.
 */
#include "client/meta/heroes/ability_demo.h"
#include "client/meta/heroes/ability_icon_ui.h"
#include "client/meta/heroes/hero_screens.h"
#include "client/meta/meta_types.h"
#include "platform/engine/data/component_type.h"

namespace client {

void RegisterHeroTypes() {
    using engine::ComponentTypes;
    ComponentTypes::Register<UI::TryHero>();
    ComponentTypes::Register<UI::HeroSelectable>();
    ComponentTypes::Register<UI::AbilityIconUI>();
    ComponentTypes::Register<UI::HeroDescriptionSeparator>();
    // The tabs' common base, HeroSelectionScrollView, has no entry: its PopulateView is pure
    // virtual, so no object of it can exist.
    ComponentTypes::Register<UI::HeroSelectionAll>();
    ComponentTypes::Register<UI::HeroSelectionByClass>();
    ComponentTypes::Register<UI::HeroSelection>();
    ComponentTypes::Register<UI::AbilityPropertyUI>();
    ComponentTypes::Register<UI::CharacterTraitUI>();
    ComponentTypes::Register<AbilityDemoPlayer>();
    ComponentTypes::Register<UI::AbilityDescriptionUI>();
    ComponentTypes::Register<UI::HeroDescription>();
    using engine::StateBehaviourTypes;
    StateBehaviourTypes::Register<HeroSelectionBehavior>();
    StateBehaviourTypes::Register<HeroDescriptionBehavior>();
}

} // namespace client
