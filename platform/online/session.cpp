#include "platform/online/session.h"

#include <boost/json.hpp>

namespace online {

namespace {

bool DecodeBase64Url(std::string_view text, std::string& bytes) {
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '-')
            value = 62;
        else if (c == '_')
            value = 63;
        if (value < 0) return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 255));
        }
    }
    return true;
}

} // namespace

std::optional<Session> Session::Restore(std::string_view token) {
    const auto dot = token.find('.');
    std::string json;
    if (dot == std::string_view::npos || !DecodeBase64Url(token.substr(0, dot), json)) return std::nullopt;
    boost::system::error_code error;
    const auto value = boost::json::parse(json, error);
    if (error || !value.is_object()) return std::nullopt;
    const auto& object = value.as_object();
    const auto* uid = object.if_contains("uid");
    const auto* exp = object.if_contains("exp");
    if (!uid || !uid->is_string() || !exp || !exp->is_int64()) return std::nullopt;
    return Session{std::string(token), std::string(uid->as_string()), exp->as_int64(), false};
}

} // namespace online
