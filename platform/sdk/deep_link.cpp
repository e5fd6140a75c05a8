/*
 * Parses launch links into a parameter map and escapes text for use in them. ParseDeepLink checks
 * the raw link first, then gives each "&"-separated pair to AddParameter, which checks the name,
 * decodes and checks the value, and stores it under its canonical key. A broken rule throws
 * InvalidDeepLink, so a caller gets the whole map or nothing. PercentDecode turns the output of
 * EscapeQueryValue back into the same bytes.
 */
#include "platform/sdk/deep_link.h"

#include "platform/kit/ascii_case.h"
#include "platform/kit/utf8.h"

#include <cstdint>
#include <optional>

namespace sdk {
namespace {

constexpr std::string_view Scheme = "skirlane://";

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool IsAllowedInLink(char c) {
    return IsUnreserved(c) || c == ':' || c == '/' || c == '?' || c == '&' || c == '=' || c == '%' || c == '+';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && kit::AsciiLowercase(a) == kit::AsciiLowercase(b);
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%') {
            // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, the letter A,
            // while "%4" at the end is refused.
            const auto high = i + 2 < text.size() ? HexDigit(text[i + 1]) : std::nullopt;
            const auto low = i + 2 < text.size() ? HexDigit(text[i + 2]) : std::nullopt;
            if (!high || !low) throw InvalidDeepLink("the link holds a broken escape");
            decoded += static_cast<char>(*high * 16 + *low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

/// Valid UTF-8 with no control characters.
bool IsCleanText(std::string_view text) {
    // The loop has no step of its own; DecodeUtf8 has to move the position on.
    for (std::size_t position = 0; position < text.size();) {
        const auto code = kit::DecodeUtf8(text, position);
        // Refuses 0x00 to 0x1f and 0x7f to 0x9f, so tabs and line breaks are out too. This must
        // run on decoded text, where "%0A" has become a line break.
        if (!code || *code < 0x20 || (*code >= 0x7f && *code < 0xa0)) return false;
    }
    return true;
}

std::string CanonicalKey(std::string key) {
    for (const std::string_view control : {"channel", "feature", "campaign", "branch"})
        if (key == control) return "~" + key;
    if (key == "referrerId") return "ReferrerId";
    return key;
}

void AddParameter(std::map<std::string, std::string>& parameters, std::string_view pair) {
    const std::size_t equals = pair.find('=');
    const std::string_view key = pair.substr(0, equals);
    // Only the first "=" splits the pair: "a=b=c" gives the value "b=c", and "a" alone gives an
    // empty value.
    const std::string_view rawValue = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    if (key.empty()) throw InvalidDeepLink("the link holds a parameter without a name");
    for (const char c : key)
        if (!IsUnreserved(c)) throw InvalidDeepLink("the link holds a parameter name with a forbidden character");
    std::string value = PercentDecode(rawValue);
    if (!IsCleanText(value)) throw InvalidDeepLink("the link holds a value that is not clean text");
    if (parameters.size() == MaxDeepLinkParameters) throw InvalidDeepLink("the link holds too many parameters");
    // Duplicates are compared after renaming, so "referrerId" beside "ReferrerId", or "channel"
    // beside "~channel", is refused as well.
    if (!parameters.emplace(CanonicalKey(std::string(key)), std::move(value)).second)
        throw InvalidDeepLink("the link names a parameter twice");
}

} // namespace

bool IsDeepLinkArgument(std::string_view argument) {
    return argument.size() >= Scheme.size() && EqualsIgnoringCase(argument.substr(0, Scheme.size()), Scheme);
}

std::map<std::string, std::string> ParseDeepLink(std::string_view link) {
    if (link.size() > MaxDeepLinkBytes) throw InvalidDeepLink("the link is longer than 2048 bytes");
    if (!IsDeepLinkArgument(link)) throw InvalidDeepLink("the link does not start with skirlane://");
    for (const char c : link)
        if (!IsAllowedInLink(c)) throw InvalidDeepLink("the link holds a forbidden character");
    std::map<std::string, std::string> parameters;
    const std::size_t question = link.find('?');
    // A link without a query is valid and gives an empty map; the host and path add nothing to the
    // result.
    if (question == std::string_view::npos) return parameters;
    std::string_view query = link.substr(question + 1);
    if (query.find('?') != std::string_view::npos) throw InvalidDeepLink("the link holds a second query");
    while (!query.empty()) {
        const std::size_t ampersand = query.find('&');
        const std::string_view pair = query.substr(0, ampersand);
        // Empty pairs are skipped, so "a=1&&b=2" holds two parameters and a trailing "&" does no
        // harm.
        if (!pair.empty()) AddParameter(parameters, pair);
        if (ampersand == std::string_view::npos) break;
        query.remove_prefix(ampersand + 1);
    }
    return parameters;
}

std::string EscapeQueryValue(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            escaped += c;
            continue;
        }
        // Where char is signed, bytes from 0x80 up are negative and would give a wrong index after
        // the shift. As an unsigned byte, 0xC3 becomes "%C3".
        const auto byte = static_cast<std::uint8_t>(c);
        escaped += '%';
        escaped += hex[byte >> 4];
        escaped += hex[byte & 0x0f];
    }
    return escaped;
}

} // namespace sdk
