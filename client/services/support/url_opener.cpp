#include "client/services/support/url_opener.h"

#include "platform/engine/platform/logger.h"

#include <SDL.h>

namespace client {

void OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        engine::Logger::Warn(std::string("Could not open an address: ") + SDL_GetError());
}

std::function<void(const std::string& url)>& UrlOpener() {
    static std::function<void(const std::string&)> opener = OpenUrl;
    return opener;
}

} // namespace client
