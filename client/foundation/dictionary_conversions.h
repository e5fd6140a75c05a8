#pragma once

#include "platform/engine/data/field_table.h"

#include <string>
#include <utility>
#include <vector>

namespace client {

namespace detail {
/// The ordinary text of a field value: texts as they are, flags as "True" or "False", numbers in decimal (a
/// fraction in the shortest form that reads back as the same number), anything else as compact JSON.
std::string ValueText(const boost::json::value& value);
/// The text of a value of field type `type` as JSON readers take it back: texts as they are, flags "true" or
/// "false", numbers in the shortest decimal form that reads back as the same value of their own precision,
/// anything else as compact JSON.
std::string JsonText(const engine::FieldType& type, const boost::json::value& value);
} // namespace detail

/// Turns a record into a dictionary keyed by its field names, in declaration order, from the record's field
/// list. Fields whose value is none (null) are left out.
class DictionaryConversions {
public:
    /// The names of T's fields in declaration order, collected once per type.
    template <class T>
    static const std::vector<std::string>& Keys() {
        static const std::vector<std::string> keys = [] {
            std::vector<std::string> names;
            for (const auto& field : engine::FieldsOf<T>().fields) names.push_back(field.name);
            return names;
        }();
        return keys;
    }
    template <class T>
    static boost::json::object ToDictionary(const T& value) {
        boost::json::object dictionary;
        for (auto& entry : engine::WriteRecord(value))
            if (!entry.value().is_null()) dictionary.emplace(entry.key(), entry.value());
        return dictionary;
    }
    /// The same entries with each value turned into its ordinary text.
    template <class T>
    static std::vector<std::pair<std::string, std::string>> ToStringDictionary(const T& value) {
        std::vector<std::pair<std::string, std::string>> dictionary;
        for (const auto& entry : ToDictionary(value))
            dictionary.emplace_back(std::string(entry.key()), detail::ValueText(entry.value()));
        return dictionary;
    }
    /// The same entries with each value in its JSON text form (`detail::JsonText`), the form of records whose
    /// texts are read back field by field as JSON values, such as the remote configuration.
    template <class T>
    static std::vector<std::pair<std::string, std::string>> ToJsonTextDictionary(const T& value) {
        std::vector<std::pair<std::string, std::string>> dictionary;
        for (const auto& field : engine::FieldsOf<T>().fields) {
            const boost::json::value json = field.type->write(field.access(const_cast<T*>(&value)), {});
            if (!json.is_null()) dictionary.emplace_back(field.name, detail::JsonText(*field.type, json));
        }
        return dictionary;
    }
};

} // namespace client
