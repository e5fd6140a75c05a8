#pragma once

#include <functional>
#include <string>

namespace client {

/// Opens a web or mail address through the running world's opener; any other address is refused with a warning.
void OpenUrl(const std::string& url);

/// The address opener of the support screen and the feedback tab: `OpenUrl` unless replaced.
std::function<void(const std::string& url)>& UrlOpener();

} // namespace client
