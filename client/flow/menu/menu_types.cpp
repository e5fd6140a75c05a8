/*
 * Fills the engine's type registries with the menu's components and navigation state behaviours,
 * so that data can refer to them by name. A static flag makes the work happen on the first call
 * and turns later calls into no-ops. Components and state behaviours go to two separate
 * registries. The includes above supply the complete class definitions that the template calls
 * need.
 */
#include "client/flow/menu/menu_types.h"

#include "client/flow/menu/animator_button.h"
#include "client/flow/menu/disable_button_when_disconnected.h"
#include "client/flow/menu/image_scroller.h"
#include "client/flow/menu/labeled_toggle.h"
#include "client/flow/menu/menu_motion.h"
#include "client/flow/menu/menu_sound.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/menu/menu_ui_sound_singleton.h"
#include "client/flow/menu/music_controller.h"
#include "client/flow/menu/popup_dialog.h"
#include "client/flow/menu/random_audio_clip.h"
#include "client/flow/menu/scroll_view_button.h"
#include "client/flow/menu/show_hide_overlay.h"
#include "client/flow/menu/style_variants.h"
#include "client/flow/menu/tabbed_pages.h"
#include "client/foundation/show_hide.h"
#include "platform/engine/data/component_type.h"

#include <utility>

namespace client {

void RegisterMenuTypes() {
    static bool registered = false;
    // `std::exchange` returns the old value while setting the new one: the first call sees false
    // and goes on, a second sees true and returns before registering anything twice.
    if (std::exchange(registered, true)) return;
    using engine::ComponentTypes;
    // The list is written out by hand: a new menu component that scenes should be able to name
    // needs its own line here, along with its header above.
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
    ComponentTypes::Register<MenuSound>();
    ComponentTypes::Register<RandomAudioClip>();
    ComponentTypes::Register<AbilitySoundPlayer>();
    ComponentTypes::Register<ScrollViewButton>();
    ComponentTypes::Register<UI::AnimatorButton>();
    ComponentTypes::Register<UI::DisableButtonWhenDisconnected>();
    ComponentTypes::Register<MainCanvas>();
    ComponentTypes::Register<PopupDialog>();
    ComponentTypes::Register<SpinnerScript>();
    ComponentTypes::Register<UIArrowAnimator>();
    ComponentTypes::Register<VerticalArc>();
    ComponentTypes::Register<ImageScroller>();
    ComponentTypes::Register<LabeledToggle>();
    ComponentTypes::Register<UI::UICharacterIcon>();
    ComponentTypes::Register<UI::UIContainer>();
    ComponentTypes::Register<UI::UIIconSmall>();
    ComponentTypes::Register<UI::UIRectangle>();
    ComponentTypes::Register<UI::UIRoundButton>();
    // These two attach to states of the navigation graph rather than to scene objects, hence the
    // other registry. A class derived from `MenuScreenBehavior` is a type of its own and is not
    // covered by these lines.
    engine::StateBehaviourTypes::Register<PassThroughBehavior>();
    engine::StateBehaviourTypes::Register<ExitVictoryRoad>();
}

} // namespace client
