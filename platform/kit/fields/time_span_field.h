#pragma once

#include "platform/kit/fields/field_table.h"

#include <chrono>
#include <optional>
#include <string_view>

/// Spans of time as field values: a `std::chrono::duration` of whole seconds or of a fraction of one is written as
/// its count, and read from a number of its units or from a text in the standard time-span form (below). Include
/// this wherever a record with such a field gets its field table.
namespace kit {

inline constexpr long long TimeSpanTicksPerSecond = 10'000'000;
inline constexpr long long MaxTimeSpanDays = 1'000'000;

/// A span in the standard text form "[d.]hh:mm:ss[.fffffff]" (days, hours 0-23, minutes and seconds 0-59, up to
/// seven decimals of a second) as a count of tenths of a microsecond; none for any other text, a sign included.
std::optional<long long> ParseTimeSpanTicks(std::string_view text);

namespace fields {
FieldType MakeTimeSpanType(std::string name, std::function<long long(const void*)> get,
                           std::function<void(void*, long long)> set, long long unitsPerSecond);
} // namespace fields

template <class Rep, class Period>
struct FieldTypeMaker<std::chrono::duration<Rep, Period>> {
    static_assert(Period::num == 1, "A time span counts whole seconds or fractions of one");
    using Span = std::chrono::duration<Rep, Period>;
    static FieldType Make() {
        return fields::MakeTimeSpanType(
            TypeName(typeid(Span)),
            [](const void* v) { return static_cast<long long>(static_cast<const Span*>(v)->count()); },
            [](void* v, long long n) { *static_cast<Span*>(v) = Span(static_cast<Rep>(n)); },
            static_cast<long long>(Period::den));
    }
};

} // namespace kit
