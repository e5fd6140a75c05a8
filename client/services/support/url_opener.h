#pragma once

#include <functional>
#include <string>

namespace client {

/// Opens a web or mail address with the desktop's handler for it; a failure is logged.
void OpenUrl(const std::string& url);

/// The address opener that the link buttons use: `OpenUrl` unless replaced (tests record instead).
std::function<void(const std::string& url)>& UrlOpener();

} // namespace client
