/*
 * Builds the wire text of a mail and checks the addresses that go into it. `ComposeMail` validates
 * the sender, the recipients and the subject before it writes a header, then joins the headers, an
 * empty line and the body from `EncodeQuotedPrintable`. The checks keep line breaks and list
 * separators out of the address headers, so an address cannot add a header or a second recipient.
 * `SplitMailAddresses` puts each entry of a list through the same check.
 */
#include "platform/sdk/mail_message.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace sdk {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string EncodeHeaderWord(std::string_view text) {
    bool plain = true;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) plain = false;
    // Pure ASCII goes out unchanged; a single byte from 0x80 up makes the whole text one encoded
    // word.
    if (plain) return std::string(text);
    // Base64 takes 4 characters for each 3 bytes begun, and EVP_EncodeBlock adds a NUL, hence the
    // + 1. Seven bytes need 4 * 3 + 1 = 13; the returned length is 12, and the resize drops the
    // NUL.
    std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return "=?UTF-8?B?" + encoded + "?=";
}

std::string FormatMailDate(std::chrono::system_clock::time_point date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // Mail dates need English names whatever the locale, which strftime's %a and %b would follow.
    // The tables are indexed by tm_wday (0 is Sunday) and tm_mon (0 is January).
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[48];
    std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d +0000", days[parts.tm_wday], parts.tm_mday,
                  months[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace

void RequireMailAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    // Exactly one "@" is allowed, with at least one character on either side.
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos)
        throw std::invalid_argument("not a mail address: " + std::string(address));
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '<' || c == '>' || c == ',' || c == '"' || c == '(' || c == ')' ||
            c == ';' || c == '\\')
            throw std::invalid_argument("not a mail address: " + std::string(address));
    }
}

std::vector<std::string> SplitMailAddresses(std::string_view list) {
    std::vector<std::string> addresses;
    // The body runs at least once, so an empty list reaches the check as an empty address and
    // throws. So does the empty entry after the comma in "a@b,".
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view address = Trim(list.substr(0, comma));
        RequireMailAddress(address);
        addresses.emplace_back(address);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return addresses;
}

std::string EncodeQuotedPrintable(std::string_view text) {
    std::string encoded;
    std::size_t lineLength = 0;
    const auto put = [&](std::string_view chunk) {
        // Soft line breaks keep every line within 76 characters.
        if (lineLength + chunk.size() > 75) {
            encoded += "=\r\n";
            lineLength = 0;
        }
        encoded += chunk;
        lineLength += chunk.size();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The CR of a CR LF pair is dropped here and written again with the LF; a lone CR is
        // escaped as "=0D".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        // A blank at the end of a line must be escaped, since mail transport may strip trailing
        // blanks. The CR LF case is tested too, because the CR is still in the text at this point.
        const bool lineEnds = i + 1 == text.size() || text[i + 1] == '\n' ||
                              (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n');
        if (c == '\n') {
            encoded += "\r\n";
            lineLength = 0;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        const bool literal = (byte >= 33 && byte <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnds);
        // A line that starts with a dot is escaped too, so that no relay can read it as the end of the data.
        if (literal && !(c == '.' && lineLength == 0)) {
            put(std::string_view(&c, 1));
        } else {
            // The high and low half of the byte pick the digits: "=" is 0x3D and becomes "=3D".
            const char escaped[3] = {'=', HexDigits[byte >> 4], HexDigits[byte & 0x0f]};
            put(std::string_view(escaped, 3));
        }
    }
    // An empty body becomes a single line end.
    if (!encoded.ends_with("\r\n")) encoded += "\r\n";
    return encoded;
}

std::string ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point date) {
    RequireMailAddress(message.from);
    if (message.to.empty()) throw std::invalid_argument("a mail needs a recipient");
    for (const std::string& address : message.to) RequireMailAddress(address);
    // A line break here would end the Subject header and turn the rest of the text into headers of
    // its own.
    if (message.subject.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("a mail subject cannot hold a line break");
    std::string to;
    for (const std::string& address : message.to) to += (to.empty() ? "" : ", ") + address;
    std::string mail;
    mail += "Date: " + FormatMailDate(date) + "\r\n";
    mail += "From: " + message.from + "\r\n";
    mail += "To: " + to + "\r\n";
    mail += "Subject: " + EncodeHeaderWord(message.subject) + "\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/plain; charset=UTF-8\r\n";
    mail += "Content-Transfer-Encoding: quoted-printable\r\n";
    mail += "\r\n";
    mail += EncodeQuotedPrintable(message.body);
    return mail;
}

} // namespace sdk
