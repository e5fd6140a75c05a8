#include "client/flow/menu/menu_types.h"

#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/menu/menu_ui_sound_singleton.h"
#include "client/flow/menu/music_controller.h"
#include "client/flow/menu/show_hide.h"
#include "client/flow/menu/show_hide_overlay.h"
#include "client/flow/menu/tabbed_pages.h"
#include "platform/engine/data/component_type.h"

#include <utility>

namespace client {

void RegisterMenuTypes() {
    static bool registered = false;
    if (std::exchange(registered, true)) return;
    using engine::ComponentTypes;
    ComponentTypes::Register<MenuUIAnimator>();
    ComponentTypes::Register<UI::TabbedPages>();
    ComponentTypes::Register<UI::Tab>();
    ComponentTypes::Register<UI::ShowHideOverlay>();
    ComponentTypes::Register<ShowAndHideWithEnableAndDisable>();
    ComponentTypes::Register<ShowAndHideByDelegatingToChildren>();
    ComponentTypes::Register<MenuUISoundSingleton>();
    ComponentTypes::Register<SoundTrigger>();
    ComponentTypes::Register<StartSoundTrigger>();
    ComponentTypes::Register<MusicController>();
    engine::StateBehaviourTypes::Register<PassThroughBehavior>();
    engine::StateBehaviourTypes::Register<ExitVictoryRoad>();
}

} // namespace client
