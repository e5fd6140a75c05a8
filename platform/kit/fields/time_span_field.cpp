/*
 * Reads and writes spans of time as JSON values. MakeTimeSpanType wraps the given get and set in a
 * field type whose reader takes a number as a count of the field's units and passes a text with a
 * colon to ParseTimeSpanTicks, then rescales the ticks to those units. Writing yields the bare
 * count, so a span read from text goes out as an integer.
 */
#include "platform/kit/fields/time_span_field.h"

#include <climits>

#include <charconv>

namespace kit {

std::optional<long long> ParseTimeSpanTicks(std::string_view text) {
    // from_chars alone would accept a minus sign and stop quietly at a stray character, hence the
    // digits-only test. An empty, overflowing or too large part gives none.
    const auto number = [](std::string_view digits, long long most) -> std::optional<long long> {
        long long value = 0;
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value > most) return std::nullopt;
        return value;
    };
    std::string_view rest = text;
    long long days = 0;
    // A dot ends the days only if it comes before the first colon; a later one starts the
    // decimals.
    if (const auto dot = rest.find('.'); dot != std::string_view::npos && dot < rest.find(':')) {
        const auto value = number(rest.substr(0, dot), MaxTimeSpanDays);
        if (!value) return std::nullopt;
        days = *value;
        rest.remove_prefix(dot + 1);
    }
    long long fraction = 0;
    if (const auto dot = rest.find('.'); dot != std::string_view::npos) {
        const std::string_view digits = rest.substr(dot + 1);
        const auto value = digits.size() <= 7 ? number(digits, 9'999'999) : std::nullopt;
        if (!value) return std::nullopt;
        fraction = *value;
        // Pads the decimals to seven places: "5" becomes 5000000 ticks, half a second.
        for (std::size_t i = digits.size(); i < 7; ++i) fraction *= 10;
        rest = rest.substr(0, dot);
    }
    constexpr long long most[3] = {23, 59, 59};
    long long seconds = days;
    for (int i = 0; i < 3; ++i) {
        const auto colon = rest.find(':');
        // The first two parts must end in a colon and the third must not, so "10:20" and "1:2:3:4"
        // both give none.
        if ((i == 2) != (colon == std::string_view::npos)) return std::nullopt;
        const auto value = number(rest.substr(0, colon), most[i]);
        if (!value) return std::nullopt;
        // "1.02:03:04.5" runs 1 day, 26 hours, 1563 minutes, 93784 seconds, and ends as
        // 937845000000 ticks. The cap on days keeps that last product within 64 bits.
        seconds = seconds * (i == 0 ? 24 : 60) + *value;
        if (colon != std::string_view::npos) rest.remove_prefix(colon + 1);
    }
    return seconds * TimeSpanTicksPerSecond + fraction;
}

} // namespace kit

namespace kit::fields {

namespace json = boost::json;

FieldType MakeTimeSpanType(std::string name, std::function<long long(const void*)> get,
                           std::function<void(void*, long long)> set, long long unitsPerSecond) {
    FieldType type;
    type.name = std::move(name);
    type.kind = FieldKind::Integer;
    type.write = [get](const void* v, const WriteContext&) { return json::value(get(v)); };
    type.read = [set, unitsPerSecond](void* v, const json::value& value, ReadContext& context) {
        if (value.is_int64()) return set(v, value.get_int64());
        if (value.is_double()) return set(v, static_cast<long long>(value.get_double()));
        if (!value.is_string()) context.Fail("expected a time span, got " + Describe(value));
        const std::string_view text = value.get_string();
        if (text.find(':') == std::string_view::npos) return set(v, ParseWholeNumber(text, context));
        const auto ticks = ParseTimeSpanTicks(text);
        if (!ticks) context.Fail("expected a time span [d.]hh:mm:ss[.fffffff], got \"" + std::string(text) + "\"");
        // Whole seconds and the remainder are scaled apart, since ticks times units could
        // overflow. With 1000 units per second, 1.2345678 s gives 1000 + 234; the rest is cut off.
        // The "- 1" in the limit leaves room for the fractional part.
        const long long seconds = *ticks / TimeSpanTicksPerSecond, rest = *ticks % TimeSpanTicksPerSecond;
        if (seconds > LLONG_MAX / unitsPerSecond - 1)
            context.Fail("the time span \"" + std::string(text) + "\" is too long");
        set(v, seconds * unitsPerSecond + rest * unitsPerSecond / TimeSpanTicksPerSecond);
    };
    // Moves get and set out of the parameters, so it must come after write and read, which copy
    // them.
    type.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext&) {
        set(to, get(from));
    };
    return type;
}

} // namespace kit::fields
