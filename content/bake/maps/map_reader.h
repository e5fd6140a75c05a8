/*
 * Checks and converts the JSON values of a map file, stopping at the first wrong one. Scalars are
 * expected as JSON strings: Number and Flag parse the text themselves and reject native JSON
 * numbers and booleans. The place passed along is used for the error message, not to find the
 * value.
 */
#pragma once

#include "content/bake/assets/authored_document.h"

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bake {

using Json = boost::json::value;

/// Reads the members of one map file; every failure names the place where the author wrote the value.
class MapReader {
public:
    // Keeps a reference, so the document must outlive the reader.
    explicit MapReader(const AuthoredDocument& document) : document_(document) {}

    [[noreturn]] void Fail(const std::string& place, const std::string& reason) const { document_.Fail(place, reason); }

    // The result refers into `value` and is valid as long as that is.
    const boost::json::object& Object(const Json& value, const std::string& place) const {
        if (!value.is_object()) Fail(place, "expected a map");
        return value.get_object();
    }
    const boost::json::array& List(const Json& value, const std::string& place) const {
        if (!value.is_array()) Fail(place, "expected a list");
        return value.get_array();
    }
    // Empty text fails too, so an optional text is left out rather than written as "".
    std::string Text(const Json& value, const std::string& place) const {
        if (!value.is_string() || value.get_string().empty()) Fail(place, "expected text");
        return std::string(value.get_string());
    }
    double Number(const Json& value, const std::string& place) const {
        const std::string text = value.is_string() ? std::string(value.get_string()) : "";
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // The empty case needs its own test, because strtod would stop at the end of "" and give
        // 0. "1.5m" fails for its unread tail, "1e999" for being infinite.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(number))
            Fail(place, "expected a number, got " + boost::json::serialize(value));
        return number;
    }
    bool Flag(const Json& value, const std::string& place) const {
        if (value.is_string() && value.get_string() == "true") return true;
        if (value.is_string() && value.get_string() == "false") return false;
        Fail(place, "expected true or false");
    }
    template <std::size_t N>
    std::array<double, N> Numbers(const Json& value, const std::string& place) const {
        const auto& list = List(value, place);
        if (list.size() != N) Fail(place, "expected " + std::to_string(N) + " numbers");
        std::array<double, N> result{};
        for (std::size_t i = 0; i < N; ++i) result[i] = Number(list[i], place + "/" + std::to_string(i));
        return result;
    }
    /// Every key of `object` must be one of `known`.
    void Only(const boost::json::object& object, const std::string& place,
              std::initializer_list<std::string_view> known) const {
        // Keeps a misspelled optional key from being ignored.
        for (const auto& member : object)
            if (std::find(known.begin(), known.end(), member.key()) == known.end())
                Fail(place + "/" + std::string(member.key()), "unknown key");
    }

private:
    const AuthoredDocument& document_;
};

} // namespace bake
