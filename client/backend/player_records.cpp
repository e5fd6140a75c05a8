#include "client/backend/player_records.h"

#include "client/backend/json_text.h"
#include "client/backend/text_values.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <stdexcept>

namespace client {

void SetRecordField(const engine::FieldTable& fields, void* record, std::string_view key, std::string_view text) {
    const engine::Field* field = fields.Find(key);
    if (field == nullptr) throw std::invalid_argument("The record has no field " + std::string(key));
    boost::json::value value;
    switch (field->type->kind) {
    case engine::FieldKind::Bool:
        value = ReadFlag(text);
        break;
    case engine::FieldKind::Integer:
        value = ReadNumber<std::int64_t>(text);
        break;
    case engine::FieldKind::Number:
        value = ReadNumber<double>(text);
        break;
    case engine::FieldKind::String:
        value = boost::json::string(text.data(), text.size());
        break;
    default:
        throw std::invalid_argument("The field " + std::string(key) + " is not read from text");
    }
    try {
        engine::ReadContext context;
        field->type->read(field->access(record), value, context);
    } catch (const kit::FieldError& error) {
        throw std::invalid_argument("Not a value of " + std::string(key) + ": " + std::string(text) + " (" +
                                    error.Reason() + ")");
    }
}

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
    boost::json::value whole = boost::json::parse(boost::json::string_view(value.data(), value.size()), error);
    if (!error && whole.is_object()) {
        if (const auto* member = whole.as_object().if_contains("value")) return ValueText(*member);
    }
    if (value.size() < 11) throw std::invalid_argument("A stored value is too short");
    return ValueText(ReadJson(value.substr(10, value.size() - 11)));
}

} // namespace client
