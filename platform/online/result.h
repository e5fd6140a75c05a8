#pragma once

#include <optional>
#include <string>
#include <utility>

namespace online {

/// The outcome of one call: a value, or the error text (with the HTTP status when the server answered).
template <class T>
struct Result {
    std::optional<T> value;
    std::string error;
    /// 0 when no answer came (refused connection, time-out, broken stream).
    int status = 0;
    /// For a call the server refused for now (status 429): the seconds it asked the caller to wait.
    int retryAfterSeconds = 0;

    [[nodiscard]] bool Ok() const { return value.has_value(); }
    static Result Success(T v) { return {std::move(v), {}, 200}; }
    static Result Failure(std::string text, int code = 0) { return {std::nullopt, std::move(text), code}; }
};

/// A call whose success carries no value.
struct Done {};

} // namespace online
