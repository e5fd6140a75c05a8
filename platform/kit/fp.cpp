/*
 * Holds the parts of fixed-point arithmetic that can throw or that deal with text. Division,
 * remainder and parsing work on 128-bit intermediates and narrow to the 64-bit raw value as the
 * last step. AppendText writes the exact decimal expansion, which Parse reads back to the same raw
 * value.
 */
#include "platform/kit/fp.h"

#include "platform/kit/fp_vector2.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace kit {

FP operator/(FP a, FP b) {
    if (b.RawValue == 0) throw std::domain_error("FP division by zero");
    // Scaling first keeps the 16 fraction bits that the division would otherwise cancel: 1 / 3 is
    // 65536 * 65536 / 196608 = 21845 raw.
    const Int128 numerator = static_cast<Int128>(a.RawValue) * FP::OneRaw;
    return FP::FromRaw(static_cast<std::int64_t>(numerator / b.RawValue));
}

FP operator%(FP a, FP b) {
    if (b.RawValue == 0) throw std::domain_error("FP remainder by zero");
    // The 128-bit remainder also covers the smallest raw value with a divisor of -1 raw, which
    // would overflow in 64 bits; it gives 0.
    return FP::FromRaw(static_cast<std::int64_t>(static_cast<Int128>(a.RawValue) % b.RawValue));
}

FP FP::Parse(std::string_view text) {
    const std::string_view original = text;
    const auto fail = [&] { throw std::invalid_argument("not a decimal number: \"" + std::string(original) + "\""); };
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) fail();

    // The value is kept exactly as whole + numerator / denominator until the final rounding.
    UInt128 whole = 0;
    UInt128 numerator = 0;
    UInt128 denominator = 1;
    bool seenDigit = false;
    bool inFraction = false;
    // Bounds both accumulators: whole is tested after each digit, and the fraction stops growing
    // once its denominator reaches 2^64, so no product here leaves 128 bits.
    constexpr UInt128 limit = static_cast<UInt128>(1) << 64;
    for (char c : text) {
        if (c == '.') {
            if (inFraction) fail();
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9') fail();
        seenDigit = true;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (!inFraction) {
            whole = whole * 10 + digit;
            if (whole >= limit) throw std::out_of_range("number out of FP range: \"" + std::string(original) + "\"");
        } else if (denominator < limit) {
            // Digits beyond 19 decimals cannot change the rounding of a 16-bit fraction, except through ties;
            // they are folded into a sticky bit below.
            numerator = numerator * 10 + digit;
            denominator *= 10;
        } else if (digit != 0) {
            numerator |= 1;
        }
    }
    // At least one digit must appear on either side of the dot: "5." and ".5" pass, "-" and "."
    // fail.
    if (!seenDigit) fail();

    // Adding half the divisor rounds to nearest: 0.1 gives (131072 + 10) / 20 = 6554. A fraction
    // such as 0.999999 rounds up to 65536, and the sum below carries it into the whole part.
    UInt128 fractionRaw = (numerator * OneRaw * 2 + denominator) / (denominator * 2);
    UInt128 magnitude = (whole << FractionBits) + fractionRaw;
    // The negative side reaches one raw step further, so the text of FP::MinValue can be parsed.
    const UInt128 maxMagnitude = negative ? (static_cast<UInt128>(1) << 63) : (static_cast<UInt128>(1) << 63) - 1;
    if (magnitude > maxMagnitude) throw std::out_of_range("number out of FP range: \"" + std::string(original) + "\"");
    const auto raw = static_cast<std::int64_t>(static_cast<std::uint64_t>(negative ? -magnitude : magnitude));
    return FromRaw(raw);
}

FP FP::FromDouble(double value) {
    const double scaled = std::round(value * static_cast<double>(OneRaw));
    // Written as a negated range test so that NaN, which fails every comparison, throws too. Both
    // bounds are 2^63 as a double and are themselves excluded.
    if (!(scaled > -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
        throw std::out_of_range("value out of FP range");
    return FromRaw(static_cast<std::int64_t>(scaled));
}

std::string FP::ToString() const {
    std::string result;
    AppendText(result);
    return result;
}

void FP::AppendText(std::string& out) const {
    // Exact binary fractions: at most 16 decimals, and trailing zeros are dropped.
    const bool negative = RawValue < 0;
    // Negating in 128 bits keeps the smallest raw value from overflowing.
    const UInt128 magnitude =
        negative ? static_cast<UInt128>(-static_cast<Int128>(RawValue)) : static_cast<UInt128>(RawValue);
    const auto whole = static_cast<std::uint64_t>(magnitude >> FractionBits);
    auto fraction = static_cast<std::uint64_t>(magnitude & (OneRaw - 1));
    // The sign is written apart from the whole part, which is 0 for values such as -0.5.
    if (negative) out += '-';
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), whole);
    out.append(digits.data(), written.ptr);
    if (fraction == 0) return;
    out += '.';
    // Each pass moves the next decimal digit above the fraction bits and then masks it off: 32768
    // * 10 = 327680 gives digit 5 and leaves 0. Each multiplication by ten adds a factor of two,
    // so the loop ends within 16 passes.
    while (fraction != 0) {
        fraction *= 10;
        out += static_cast<char>('0' + (fraction >> FractionBits));
        fraction &= OneRaw - 1;
    }
}

// Callers must check HasValue first, as an empty instance throws std::logic_error.
FP NullableFP::Value() const {
    if (!HasValue()) throw std::logic_error("NullableFP has no value");
    return _value;
}

} // namespace kit
