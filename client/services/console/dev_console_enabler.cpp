#include "client/services/console/dev_console_enabler.h"

#include "client/services/admin/admin_ui.h"
#include "client/services/console/dev_console_log.h"
#include "platform/engine/world.h"

namespace client {

void DevConsoleEnabler::Start() {
    GetWorld().KeepAcrossScenes(GetObject());
}

void DevConsoleEnabler::Update() {
    if (!PassesAdminTest(GetWorld().IsPhone())) return;
    DevConsoleLog::EnableConsole();
    Destroy();
}

} // namespace client
