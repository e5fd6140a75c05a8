/*
 * Turns JSON text into an object and its members into typed values, throwing a 400 for what does
 * not fit so that callers need no checks of their own.
 */
#include "server/backend/api_error.h"

namespace server {

boost::json::object ParseObject(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parse; exactly 65536 bytes still pass.
    if (text.size() > MaxBodyBytes) throw ApiError::BadRequest("Request too large");
    boost::json::parse_options options;
    options.max_depth = MaxJsonDepth;
    boost::system::error_code error;
    auto value = boost::json::parse(text, error, {}, options);
    if (error) throw ApiError::BadRequest("Malformed JSON");
    if (!value.is_object()) throw ApiError::BadRequest("Expected a JSON object");
    return std::move(value.as_object());
}

// The limit counts UTF-8 bytes, not characters: with maxLength 4, "éé" (4 bytes) passes and "ééé"
// (6 bytes) is refused. An empty string passes.
std::string RequireString(const boost::json::object& object, std::string_view key, std::size_t maxLength) {
    const auto* value = object.if_contains(key);
    if (!value || !value->is_string()) throw ApiError::BadRequest("Missing text member " + std::string(key));
    if (value->as_string().size() > maxLength) throw ApiError::BadRequest("Member too long: " + std::string(key));
    return std::string(value->as_string());
}

std::int64_t RequireInt(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (!value) throw ApiError::BadRequest("Missing number member " + std::string(key));
    if (value->is_int64()) return value->as_int64();
    if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(value->as_uint64());
    // Doubles end here too, so 5.0 and 1e3 are refused although their value is whole.
    throw ApiError::BadRequest("Member is not a whole number: " + std::string(key));
}

bool RequireBool(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (!value || !value->is_bool()) throw ApiError::BadRequest("Missing boolean member " + std::string(key));
    return value->as_bool();
}

std::string OptionalString(const boost::json::object& object, std::string_view key, std::size_t maxLength) {
    // Only an absent key gives the empty string; a member that is present but null or a number is
    // still a 400.
    if (!object.contains(key)) return {};
    return RequireString(object, key, maxLength);
}

} // namespace server
