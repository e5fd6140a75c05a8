#pragma once

#include <string_view>

namespace sdk {

/// Whether `host` is a bare host name or IPv4 address (letters, digits, "-" and "."), so that it can stand
/// in a URL without changing the URL's meaning.
bool IsHostName(std::string_view host);

} // namespace sdk
