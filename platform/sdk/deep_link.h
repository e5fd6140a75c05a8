#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sdk {

/// The longest launch link that is looked at, in bytes.
inline constexpr std::size_t MaxDeepLinkBytes = 2048;
/// The most parameters that one link may carry.
inline constexpr std::size_t MaxDeepLinkParameters = 32;

/// A launch link that was refused; `what()` says why without repeating the link.
class InvalidDeepLink : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The referral parameters of a launch link "skirlane://open?channel=...&ReferrerId=...".
///
/// The link is checked before anything is decoded: at most `MaxDeepLinkBytes` bytes, the scheme "skirlane",
/// and only letters, digits and - . _ ~ : / ? & = % + in it. The query's keys must be letters, digits and
/// - . _ ~; its values are percent-decoded ("+" is a blank) and must be UTF-8 without control characters.
/// The keys "channel", "feature", "campaign" and "branch" become "~channel", "~feature", "~campaign" and
/// "~branch"; "referrerId" becomes "ReferrerId"; other keys stay as written. A key given twice is refused.
/// Throws `InvalidDeepLink`.
std::map<std::string, std::string> ParseDeepLink(std::string_view link);

/// Whether `argument` is meant as a launch link (it starts with the scheme, in any case).
bool IsDeepLinkArgument(std::string_view argument);

/// `text` percent-encoded for a query value: everything but letters, digits and - . _ ~ is escaped.
std::string EscapeQueryValue(std::string_view text);

} // namespace sdk
