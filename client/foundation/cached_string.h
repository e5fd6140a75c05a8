#pragma once

#include "platform/kit/log.h"

#include <deque>
#include <functional>
#include <string>

namespace client {

/// Formats each distinct input once: a repeated input returns the very same stored text. The cache never
/// shrinks and lookups are linear, so it suits inputs with few distinct values (countdowns, levels).
template <class T>
class CachedString {
public:
    using Equality = std::function<bool(const T& stored, const T& input)>;
    using ToString = std::function<std::string(const T& input)>;

    /// Either function may be empty: then the input's own equality and text conversion are used.
    explicit CachedString(Equality equality = nullptr, ToString toString = nullptr)
        : equality_(equality ? std::move(equality) : Equality([](const T& a, const T& b) { return a == b; })),
          toString_(toString ? std::move(toString)
                             : ToString([](const T& v) { return kit::detail::ToDisplayText(v); })) {}

    /// The text for `input`, formatted on first sight of an equal input.
    const std::string& Get(const T& input) {
        for (const auto& mapping : mappings_)
            if (equality_(mapping.input, input)) return mapping.result;
        mappings_.push_back(InputMapping{input, toString_(input)});
        return mappings_.back().result;
    }

private:
    struct InputMapping {
        T input;
        std::string result;
    };
    Equality equality_;
    ToString toString_;
    std::deque<InputMapping> mappings_;
};

} // namespace client
