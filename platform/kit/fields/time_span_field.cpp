#include "platform/kit/fields/time_span_field.h"

#include <climits>

namespace kit::fields {

namespace {

namespace json = boost::json;

/// Seconds in a time span text "[d.]hh:mm:ss".
long long TimeSpanSeconds(std::string_view text, ReadContext& context) {
    const auto fail = [&] { context.Fail("expected a time span [d.]hh:mm:ss, got \"" + std::string(text) + "\""); };
    std::string_view rest = text;
    long long days = 0;
    const auto dot = rest.find('.');
    if (dot != std::string_view::npos && dot < rest.find(':')) {
        days = ParseWholeNumber(rest.substr(0, dot), context);
        rest.remove_prefix(dot + 1);
    }
    long long parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const auto colon = rest.find(':');
        const std::string_view digits = rest.substr(0, colon);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            fail();
        parts[i] = ParseWholeNumber(digits, context);
        if ((i == 2) != (colon == std::string_view::npos)) fail();
        if (colon != std::string_view::npos) rest.remove_prefix(colon + 1);
    }
    if (days < 0 || days > 1'000'000) fail();
    return ((days * 24 + parts[0]) * 60 + parts[1]) * 60 + parts[2];
}

} // namespace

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
        const long long seconds = TimeSpanSeconds(text, context);
        if (seconds > LLONG_MAX / unitsPerSecond)
            context.Fail("the time span \"" + std::string(text) + "\" is too long");
        set(v, seconds * unitsPerSecond);
    };
    type.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext&) {
        set(to, get(from));
    };
    return type;
}

} // namespace kit::fields
