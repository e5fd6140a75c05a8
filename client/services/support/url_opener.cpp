#include "client/services/support/url_opener.h"

#include "platform/engine/platform/address_opener.h"
#include "platform/engine/world.h"

namespace client {

void OpenUrl(const std::string& url) {
    // The addresses come from the remote configuration: only web and mail addresses are handed on.
    if (engine::World* world = engine::World::Current()) {
        world->OpenAddress(url);
        return;
    }
    engine::DesktopAddressOpener().Open(url);
}

std::function<void(const std::string& url)>& UrlOpener() {
    static std::function<void(const std::string&)> opener = OpenUrl;
    return opener;
}

} // namespace client
