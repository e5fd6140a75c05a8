#pragma once

#include <boost/json.hpp>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

/// A refused request: the HTTP status to answer with and a text for the caller. Nothing the request asked
/// for has happened when this is thrown.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    [[nodiscard]] int Status() const { return status_; }
    /// For a refusal by a rate bound (429): whole seconds until the same call would be taken, else 0.
    [[nodiscard]] std::int64_t RetryAfterSeconds() const { return retryAfterSeconds_; }

    static ApiError BadRequest(const std::string& message) { return {400, message}; }
    static ApiError Unauthorized(const std::string& message) { return {401, message}; }
    static ApiError Forbidden(const std::string& message) { return {403, message}; }
    static ApiError NotFound(const std::string& message) { return {404, message}; }
    static ApiError Conflict(const std::string& message) { return {409, message}; }
    /// A call past a rate bound, to be taken again after `retryAfterMs` (rounded up to whole seconds).
    static ApiError TooMany(const std::string& message, std::int64_t retryAfterMs) {
        ApiError error(429, message);
        error.retryAfterSeconds_ = std::max<std::int64_t>((retryAfterMs + 999) / 1000, 1);
        return error;
    }

private:
    int status_;
    std::int64_t retryAfterSeconds_ = 0;
};

/// Limits on what a client may send.
inline constexpr std::size_t MaxBodyBytes = 64 * 1024;
inline constexpr int MaxJsonDepth = 16;

/// Parses `text` as a JSON object of bounded depth; a refusal is a 400.
boost::json::object ParseObject(std::string_view text);

/// Members of a request object; a missing member or one of another kind is a 400.
std::string RequireString(const boost::json::object& object, std::string_view key, std::size_t maxLength = 256);
std::int64_t RequireInt(const boost::json::object& object, std::string_view key);
bool RequireBool(const boost::json::object& object, std::string_view key);
std::string OptionalString(const boost::json::object& object, std::string_view key, std::size_t maxLength = 256);

} // namespace server
