#include "client/services/console/dev_console_enabler.h"

#include "client/foundation/dev_console_log.h"
#include "client/services/admin/admin_ui.h"
#include "platform/engine/world.h"

namespace client {

void DevConsoleEnabler::Start() {
    GetWorld().KeepAcrossScenes(GetObject());
}

void DevConsoleEnabler::Update() {
    // Off the phone everyone may see the console; on a phone only test builds and possible administrators.
    const bool phone = GetWorld().IsPhone();
    if (phone && !PassesAdminTest(phone)) return;
    DevConsoleLog::EnableConsole();
    Destroy();
}

} // namespace client
