#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Whether `address` may be handed to the desktop: an http, https or mailto address without blanks or
/// control characters.
bool IsOpenableAddress(std::string_view address);

/// `text` with every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") written as "%XX",
/// for use inside a query or mail address.
std::string EscapeUrl(std::string_view text);

/// Opens web and mail addresses in the user's programs.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    /// Opens `address` when `IsOpenableAddress` accepts it; gives whether it was handed on.
    virtual bool Open(std::string_view address) = 0;
};

/// Hands the address to "xdg-open" as its one argument, without a shell, and does not wait for it.
class DesktopAddressOpener final : public AddressOpener {
public:
    bool Open(std::string_view address) override;
};

} // namespace engine
