/*
 * Reads, writes and copies whole records by walking their field tables, and finds or visits values
 * deep inside them, all through untyped addresses. Each field's `access` turns the object's
 * address into the field's, and the field's type does the rest; a nested record's type calls back
 * into its own table, so depth is handled by recursion. `SplitFieldPath` cuts text into the parts
 * that `LocateField` then follows, while `VisitLinks` descends on its own with one shared place
 * string. Failures leave as `FieldError` through `ReadContext::Fail`.
 */
#include "platform/kit/fields/field_table.h"

#include <charconv>

namespace kit {

// Never returns normally, and callers rely on that: they use a pointer or index straight after the
// check that calls this.
void ReadContext::Fail(std::string_view reason) const {
    throw FieldError(file_, place_, std::string(reason));
}

const Field* FieldTable::Find(std::string_view name) const {
    for (const auto& field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

void FieldTable::Read(void* object, const boost::json::value& json, ReadContext& context) const {
    if (!json.is_object()) context.Fail("expected a map of fields, got " + fields::Describe(json));
    for (const auto& member : json.get_object()) {
        // The step comes before the lookup, so an unknown member is reported at its own place.
        // Members read before a failure keep their new values; nothing is rolled back.
        ReadContext::Step step(context, member.key());
        const Field* field = Find(member.key());
        if (field == nullptr) context.Fail("unknown field \"" + std::string(member.key()) + "\"");
        field->type->read(field->access(object), member.value(), context);
    }
}

boost::json::object FieldTable::Write(const void* object, const WriteContext& context) const {
    boost::json::object json;
    for (const auto& field : fields)
        json[field.name] = field.type->write(field.access(const_cast<void*>(object)), context);
    return json;
}

void FieldTable::Copy(void* to, const void* from, const CopyContext& context) const {
    for (const auto& field : fields) field.type->copy(field.access(to), field.access(const_cast<void*>(from)), context);
}

namespace {

bool IsIndex(std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
}

// A letter gives its position in its set, so "y" and "g" are both 1; other text must be a number
// to its last character. The range is left to the type's `at`: "z" gives 2, for which a two-part
// vector returns null.
std::size_t VectorComponent(std::string_view part, ReadContext& context) {
    constexpr std::string_view xyzw = "xyzw";
    constexpr std::string_view rgba = "rgba";
    if (part.size() == 1 && xyzw.find(part[0]) != std::string_view::npos) return xyzw.find(part[0]);
    if (part.size() == 1 && rgba.find(part[0]) != std::string_view::npos) return rgba.find(part[0]);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
    if (error != std::errc() || end != part.data() + part.size())
        context.Fail("\"" + std::string(part) + "\" is no component of a vector");
    return index;
}

std::size_t ListIndex(const std::string& part, ReadContext& context) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
    if (part.empty() || error != std::errc() || end != part.data() + part.size())
        context.Fail(part + " is not an index");
    return index;
}

} // namespace

// `at`, `type` and `table` move down together, and `type` is null until the first part is
// resolved. For "cast", "0", "effect", the root table finds the list, its `at` gives entry 0, and
// the entry's own table finds the last field.
std::pair<void*, const FieldType*> LocateField(void* object, const FieldTable& fields,
                                               const std::vector<std::string>& path, ReadContext& context) {
    if (path.empty()) context.Fail("no field named");
    void* at = object;
    const FieldType* type = nullptr;
    const FieldTable* table = &fields;
    for (const auto& part : path) {
        // An optional uses up no part: it is opened and the same part then applies to its value.
        // This happens only when a part follows, so a path ending at an optional yields the
        // optional itself.
        if (type != nullptr && type->kind == FieldKind::Optional) {
            at = type->emplace(at);
            type = type->element;
            table = type->fields;
        }
        if (type != nullptr && (type->kind == FieldKind::List || type->kind == FieldKind::Vector)) {
            const std::size_t index =
                type->kind == FieldKind::List ? ListIndex(part, context) : VectorComponent(part, context);
            at = type->at(at, index);
            if (at == nullptr) context.Fail("index " + std::to_string(index) + " is outside the list");
            type = type->element;
            table = type->fields;
            continue;
        }
        if (type != nullptr && type->kind == FieldKind::Map) {
            at = type->entry(at, part);
            type = type->element;
            table = type->fields;
            continue;
        }
        if (IsIndex(part))
            context.Fail((type != nullptr ? type->name : std::string("the record")) + " is not an array");
        if (table == nullptr) context.Fail(part + ": not a record");
        const Field* field = table->Find(part);
        if (field == nullptr) context.Fail("Could not find a field called " + part);
        at = field->access(at);
        type = field->type;
        table = type->fields;
    }
    return {at, type};
}

// In "levels[2].reward" the dot is at 9, so the first segment holds brackets at 6 and 8 and gives
// "levels" and "2"; `start` becomes 10 for "reward", then 17, past the size of 16. An empty path
// gives one empty part, not none.
std::vector<std::string> SplitFieldPath(std::string_view path, ReadContext& context) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = std::min(path.find('.', start), path.size());
        std::string_view segment = path.substr(start, dot - start);
        const std::size_t open = segment.find('[');
        parts.emplace_back(segment.substr(0, open));
        for (std::size_t i = open; i != std::string_view::npos; i = segment.find('[', i + 1)) {
            const std::size_t close = segment.find(']', i);
            if (close == std::string_view::npos) context.Fail("bad field path \"" + std::string(path) + "\"");
            parts.emplace_back(segment.substr(i + 1, close - i - 1));
        }
        start = dot + 1;
    }
    return parts;
}

namespace {

using LinkVisitor =
    std::function<void(const std::string& place, std::optional<std::string>& guid, const FieldType& type)>;

void VisitValue(void* value, const FieldType& type, std::string& place, const LinkVisitor& visit);

void VisitChild(void* value, const FieldType& type, std::string& place, std::string_view name,
                const LinkVisitor& visit) {
    const std::size_t size = place.size();
    place += '/';
    place += name;
    VisitValue(value, type, place, visit);
    // Cutting back to the old length lets siblings share one string; a visitor must therefore copy
    // the place if it wants to keep it.
    place.resize(size);
}

void VisitValue(void* value, const FieldType& type, std::string& place, const LinkVisitor& visit) {
    switch (type.kind) {
    case FieldKind::Reference:
        // A reference type without a `guid` function is no asset link and is passed over.
        if (type.guid) visit(place, *type.guid(value), type);
        return;
    case FieldKind::Record:
        for (const auto& field : type.fields->fields)
            VisitChild(field.access(value), *field.type, place, field.name, visit);
        return;
    case FieldKind::List:
        for (std::size_t i = 0; i < type.size(value); ++i)
            VisitChild(type.at(value, i), *type.element, place, std::to_string(i), visit);
        return;
    case FieldKind::Optional:
        if (void* inner = type.get(value)) VisitValue(inner, *type.element, place, visit);
        return;
    default:
        return;
    }
}

} // namespace

void VisitLinks(void* object, const FieldTable& fields, const LinkVisitor& visit) {
    std::string place;
    for (const auto& field : fields.fields) VisitChild(field.access(object), *field.type, place, field.name, visit);
}

} // namespace kit
