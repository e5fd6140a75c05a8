#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// A plain-text mail.
struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string body;
};

/// The addresses of a comma-separated list, trimmed. Throws std::invalid_argument for an empty list or an
/// entry that is not a bare address (one "@", no blanks, brackets, quotes or line breaks).
std::vector<std::string> SplitMailAddresses(std::string_view list);

/// Throws std::invalid_argument unless `address` is a bare address as `SplitMailAddresses` takes it.
void RequireMailAddress(std::string_view address);

/// `message` in the form that goes over the wire: headers and a quoted-printable UTF-8 body, every line
/// ended by CR LF. A subject with line breaks is refused (std::invalid_argument); one with other than
/// ASCII characters is encoded.
std::string ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point date);

/// `text` as quoted-printable with CR LF line ends; the text's own line feeds (alone or after CR) become
/// line ends.
std::string EncodeQuotedPrintable(std::string_view text);

} // namespace sdk
