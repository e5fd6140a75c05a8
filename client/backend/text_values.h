#pragma once

#include <boost/json/value.hpp>

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace client {

/// The general text-to-value conversion that stored player fields and remote configuration keys share:
/// flags are "true" or "false" in any case, numbers are decimal with an optional leading "+". Each reader
/// throws std::invalid_argument naming the text when it is not wholly of its form.
bool ReadFlag(std::string_view text);

/// A whole or decimal number of type `Number` (any integer or floating-point type) that fits the type.
template <class Number>
Number ReadNumber(std::string_view text) {
    static_assert(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>);
    const std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument((std::is_integral_v<Number> ? "Not a whole number in range: " : "Not a number: ") +
                                    std::string(text));
    return value;
}

/// The shortest decimal text that reads back as `value`.
std::string NumberText(double value);
std::string NumberText(float value);

/// A JSON value as the text a field is read from: a string's own characters, any other value's JSON.
std::string JsonValueText(const boost::json::value& value);

} // namespace client
