/*
 * Sets record fields from text, and wraps and unwraps the stored form of such texts.
 * SetRecordField turns the text into a JSON value that suits the field's kind and then lets the
 * field's own type read it, which decides whether the value fits. Jsonify and Unjsonify work on
 * the text alone and know nothing of fields.
 */
#include "client/backend/player_records.h"

#include "client/backend/json_text.h"
#include "client/backend/text_values.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <stdexcept>

namespace client {

namespace {

bool IsWholeNumber(std::string_view text) {
    const std::string_view digits =
        !text.empty() && (text.front() == '-' || text.front() == '+') ? text.substr(1) : text;
    // A sign alone leaves no digits and is no number.
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

/// The JSON value that a field of `type` reads from its text.
boost::json::value ValueFromText(const engine::FieldType& type, std::string_view text) {
    switch (type.kind) {
    case engine::FieldKind::Optional:
        // For an optional text this means that an empty text becomes none, not a present but empty
        // string.
        if (text.empty()) return nullptr;
        return ValueFromText(*type.element, text);
    case engine::FieldKind::Bool:
        return ReadFlag(text);
    case engine::FieldKind::Integer:
        // A time span may come as "[d.]hh:mm:ss", which its type reads.
        if (text.find(':') != std::string_view::npos) return boost::json::string(text.data(), text.size());
        return ReadNumber<std::int64_t>(text);
    case engine::FieldKind::Number:
        return ReadNumber<double>(text);
    case engine::FieldKind::String:
        return boost::json::string(text.data(), text.size());
    case engine::FieldKind::Enum:
        // "2" goes on as a number and "Gold" as a name, so that the enum's type can read either.
        if (IsWholeNumber(text)) return ReadNumber<std::int64_t>(text);
        return boost::json::string(text.data(), text.size());
    default:
        return ReadJson(text);
    }
}

} // namespace

// `fields` must describe the very type that `record` points to, since the untyped pointer allows
// no check.
void SetRecordField(const engine::FieldTable& fields, void* record, std::string_view key, std::string_view text) {
    const engine::Field* field = fields.Find(key);
    if (field == nullptr) throw std::invalid_argument("The record has no field " + std::string(key));
    // The conversion runs before the field is touched, so a throw from here leaves nothing to
    // restore.
    const boost::json::value value = ValueFromText(*field->type, text);
    void* place = field->access(record);
    // A list or record may fail half-way through: what it held before goes back.
    const boost::json::value before = field->type->write(place, {});
    try {
        engine::ReadContext context;
        field->type->read(place, value, context);
    } catch (const kit::FieldError& error) {
        // A fresh context, so that nothing from the failed read carries over into the restoring
        // one.
        engine::ReadContext context;
        field->type->read(place, before, context);
        throw std::invalid_argument("Not a value of " + std::string(key) + ": " + std::string(text) + " (" +
                                    error.Reason() + ")");
    }
}

// Numbers and flags end up quoted as well: the text 5 is stored as { "value": "5" }.
std::string Jsonify(std::string_view text) {
    return "{ \"value\": " + JsonString(text) + " }";
}

namespace {
std::string ValueText(const boost::json::value& value) {
    if (!value.is_string() && !value.is_number() && !value.is_bool())
        throw std::invalid_argument("A stored value holds neither a text, a number nor a flag");
    return JsonValueText(value);
}
} // namespace

std::string Unjsonify(std::string_view value) {
    // The whole object is read when it is one; the slice after `{ "value":` covers the older spacings.
    boost::system::error_code error;
    // A parse error is not final here, because the slice below still gets its turn.
    boost::json::value whole = boost::json::parse(boost::json::string_view(value.data(), value.size()), error);
    if (!error && whole.is_object()) {
        if (const auto* member = whole.as_object().if_contains("value")) return ValueText(*member);
    }
    // The prefix takes 10 characters and the closing brace one, so { "value":5} is cut to 5. With
    // fewer than 11 characters the length computed below would wrap around.
    if (value.size() < 11) throw std::invalid_argument("A stored value is too short");
    return ValueText(ReadJson(value.substr(10, value.size() - 11)));
}

} // namespace client
