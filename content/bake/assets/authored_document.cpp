/*
 * Parses YAML text into a JSON tree and keeps two side tables keyed by place: the line each place
 * was written on, and which scalars were unquoted. The builder fills all three in one recursive
 * walk while the constructor runs, so the const methods only read a finished document. Later a
 * fault's place is turned into a line through the first table, and client text is turned into
 * numbers and booleans through the second, which works only while both walks spell places the same
 * way.
 */
#include "content/bake/assets/authored_document.h"

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace bake {

struct DocumentBuilder {
    AuthoredDocument& document;

    // Each step down appends to the one shared `place` string and cuts it back afterwards, so that
    // the next sibling starts from the parent's place; key `max` in entry 3 of `assets` is
    // recorded as /assets/3/max.
    boost::json::value Convert(const YAML::Node& node, std::string& place) {
        // The parser counts lines from 0, error messages count from 1.
        document.lines_[place] = node.Mark().line + 1;
        switch (node.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null:
            return nullptr;
        case YAML::NodeType::Scalar:
            // The parser gives a quoted scalar the tag "!", which is how "12" in quotes is told
            // from a plain 12.
            if (node.Tag() != "!") document.plain_[place] = true;
            return boost::json::value(node.Scalar());
        case YAML::NodeType::Sequence: {
            boost::json::array array;
            std::size_t index = 0;
            for (const auto& entry : node) {
                const std::size_t size = place.size();
                place += "/" + std::to_string(index++);
                array.push_back(Convert(entry, place));
                place.resize(size);
            }
            return array;
        }
        case YAML::NodeType::Map: {
            boost::json::object object;
            for (const auto& entry : node) {
                if (!entry.first.IsScalar())
                    document.Fail(place,
                                  "a key must be text (line " + std::to_string(entry.first.Mark().line + 1) + ")");
                const std::string key = entry.first.Scalar();
                const std::size_t size = place.size();
                place += "/" + key;
                if (object.contains(key)) {
                    // Moves the place to the second use, so that Fail reports that line and not
                    // the first one's.
                    document.lines_[place] = entry.first.Mark().line + 1;
                    document.Fail(place, "the key \"" + key + "\" is given twice");
                }
                object[key] = Convert(entry.second, place);
                place.resize(size);
            }
            return object;
        }
        }
        return nullptr;
    }
};

AuthoredDocument::AuthoredDocument(std::string file, std::string_view text) : file_(std::move(file)) {
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& error) {
        throw BakeError(file_, error.mark.line + 1, "", error.msg);
    }
    std::string place;
    DocumentBuilder builder{*this};
    root_ = builder.Convert(root, place);
}

AuthoredDocument AuthoredDocument::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BakeError(file, 0, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return AuthoredDocument(file, text.str());
}

// Cuts off the last part until a recorded place is found: an unrecorded /assets/3/max falls back
// to /assets/3, and at the latest to the empty place, which is the root's.
int AuthoredDocument::LineOf(std::string_view place) const {
    std::string at(place);
    while (true) {
        auto found = lines_.find(at);
        if (found != lines_.end()) return found->second;
        const auto slash = at.rfind('/');
        if (slash == std::string::npos) return 0;
        at.resize(slash);
    }
}

void AuthoredDocument::Fail(std::string_view place, std::string_view reason) const {
    throw BakeError(file_, LineOf(place), std::string(place), std::string(reason));
}

boost::json::value AuthoredDocument::ClientValue(std::string_view place) const {
    const boost::json::value* at = &root_;
    std::string walked;
    std::string_view rest = place;
    while (!rest.empty()) {
        rest.remove_prefix(1);
        const auto slash = rest.find('/');
        const std::string part(rest.substr(0, slash));
        // The rest keeps its leading slash for the next round to remove: "/assets/3" gives
        // "assets", then "/3".
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        walked += "/" + part;
        if (at->is_object() && at->get_object().contains(part)) {
            at = &at->get_object().at(part);
        } else if (at->is_array()) {
            std::size_t index = 0;
            std::from_chars(part.data(), part.data() + part.size(), index);
            if (index >= at->get_array().size()) return nullptr;
            at = &at->get_array()[index];
        } else {
            return nullptr;
        }
    }
    return ClientValue(*at, walked);
}

boost::json::value AuthoredDocument::ClientValue(const boost::json::value& value, std::string& place) const {
    if (value.is_array()) {
        boost::json::array array;
        for (std::size_t i = 0; i < value.get_array().size(); ++i) {
            const std::size_t size = place.size();
            place += "/" + std::to_string(i);
            array.push_back(ClientValue(value.get_array()[i], place));
            place.resize(size);
        }
        return array;
    }
    if (value.is_object()) {
        boost::json::object object;
        for (const auto& member : value.get_object()) {
            const std::size_t size = place.size();
            place += "/" + std::string(member.key());
            object[member.key()] = ClientValue(member.value(), place);
            place.resize(size);
        }
        return object;
    }
    // Nulls and quoted scalars have no entry in `plain_` and pass through unchanged.
    if (!value.is_string() || !plain_.contains(place)) return value;
    const std::string text(value.get_string());
    if (text == "true") return true;
    if (text == "false") return false;
    std::int64_t whole = 0;
    // A number must use up the whole text: 12 becomes an integer, 1.5 stops at the dot and is
    // tried again as a double, 12abc stays text.
    if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
        error == std::errc() && end == text.data() + text.size())
        return whole;
    double number = 0;
    if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        error == std::errc() && end == text.data() + text.size())
        return number;
    return value;
}

} // namespace bake
