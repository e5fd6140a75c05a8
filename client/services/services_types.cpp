/*
 * Registers component and state behaviour types with the engine, at most once per process for the
 * services types. RegisterFlowTypes is the wider entry: it registers the flow components, then the
 * meta types, then the services types. RegisterServicesTypes can also be called on its own, before
 * or after that, because a static flag lets only its first call through.
 */
#include "client/services/services_types.h"

#include "client/flow/flow_types.h"
#include "client/meta/meta_types.h"
#include "client/services/admin/ability_selection.h"
#include "client/services/admin/admin_ui.h"
#include "client/services/admin/onboarding_admin_toggle.h"
#include "client/services/admin/server_data_summary.h"
#include "client/services/analytics/settings_analytics.h"
#include "client/services/console/dev_console.h"
#include "client/services/diagnostics/display_gcs.h"
#include "client/services/diagnostics/fps_counter.h"
#include "client/services/social/in_app_user_feedback.h"
#include "client/services/social/link_buttons.h"
#include "client/services/support/feedback.h"
#include "client/services/support/support_screen.h"
#include "platform/engine/animation/controller.h"
#include "platform/engine/data/component_type.h"

#include <utility>

namespace client {

void RegisterFlowTypes() {
    RegisterFlowComponents();
    RegisterMetaTypes();
    RegisterServicesTypes();
}

void RegisterServicesTypes() {
    static bool registered = false;
    // std::exchange stores true and gives back the old value: the first call sees false and goes
    // on, the second sees true and returns before a type is registered twice. The flag is set
    // ahead of the registrations, so a call made from within them would return at once too.
    if (std::exchange(registered, true)) return;
    using engine::ComponentTypes;
    ComponentTypes::Register<AdminUIElement>();
    ComponentTypes::Register<UI::AbilitySelection>();
    ComponentTypes::Register<AdminModeToggle>();
    ComponentTypes::Register<UI::ServerDataSummary>();
    ComponentTypes::Register<UI::RefreshCachedServerDataButton>();
    ComponentTypes::Register<UI::DeleteUserCallback>();
    ComponentTypes::Register<UI::ClearUsernameCallback>();
    ComponentTypes::Register<UI::OnboardingAdminToggle>();
    ComponentTypes::Register<DevConsole>();
    ComponentTypes::Register<FPSCounter>();
    ComponentTypes::Register<DisplayPing>();
    ComponentTypes::Register<DisplayGCs>();
    ComponentTypes::Register<SupportScreen>();
    ComponentTypes::Register<InAppUserFeedback>();
    ComponentTypes::Register<RatingButton>();
    ComponentTypes::Register<RatingPromptTrigger>();
    ComponentTypes::Register<ChatServerButton>();
    ComponentTypes::Register<Weblink>();
    ComponentTypes::Register<SettingsAnalytics>();
    ComponentTypes::Register<UI::Feedback>();
    // This is a state behaviour and not a component, so it goes into the engine's other registry.
    engine::StateBehaviourTypes::Register<FeedbackBehavior>();
}

} // namespace client
