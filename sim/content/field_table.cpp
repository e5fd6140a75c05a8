#include "sim/content/field_table.h"

#include <charconv>

namespace sim {

namespace {

std::string Describe(const boost::json::value& json) {
    std::string text = boost::json::serialize(json);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

/// The text of an authored scalar; fails for anything that is not text.
std::string_view AuthoredText(const boost::json::value& json, ReadContext& context, std::string_view what) {
    if (!json.is_string()) context.Fail("expected " + std::string(what) + ", got " + Describe(json));
    return json.get_string();
}

long long ParseInteger(std::string_view text, ReadContext& context) {
    long long value = 0;
    const char* begin = text.data();
    if (!text.empty() && text.front() == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || begin == end)
        context.Fail("expected a whole number, got \"" + std::string(text) + "\"");
    return value;
}

kit::FP ReadFixed(const boost::json::value& json, ReadContext& context) {
    if (context.Form() == ContentForm::Baked) {
        if (!json.is_int64()) context.Fail("expected a raw fixed-point integer, got " + Describe(json));
        return kit::FP::FromRaw(json.get_int64());
    }
    const std::string_view text = AuthoredText(json, context, "a decimal number");
    try {
        return kit::FP::Parse(text);
    } catch (const std::exception&) {
        context.Fail("expected a decimal number, got \"" + std::string(text) + "\"");
    }
}

kit::FPVector2 ReadVector2(const boost::json::value& json, ReadContext& context) {
    if (!json.is_array() || json.get_array().size() != 2) context.Fail("expected [x, y], got " + Describe(json));
    kit::FPVector2 result;
    {
        ReadContext::Step step(context, "0");
        result.X = ReadFixed(json.get_array()[0], context);
    }
    ReadContext::Step step(context, "1");
    result.Y = ReadFixed(json.get_array()[1], context);
    return result;
}

boost::json::value WriteVector2(const kit::FPVector2& v) {
    return boost::json::array{v.X.RawValue, v.Y.RawValue};
}

const std::vector<std::pair<std::string, kit::ShapeType>>& ShapeNames() {
    static const std::vector<std::pair<std::string, kit::ShapeType>> names{{"None", kit::ShapeType::None},
                                                                           {"Circle", kit::ShapeType::Circle},
                                                                           {"Box", kit::ShapeType::Box},
                                                                           {"Polygon", kit::ShapeType::Polygon}};
    return names;
}

void ReadShape(kit::Shape2D& shape, const boost::json::value& json, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected a shape, got " + Describe(json));
    for (const auto& member : json.get_object()) {
        ReadContext::Step step(context, member.key());
        const auto& value = member.value();
        if (member.key() == "Type") {
            if (!value.is_string()) context.Fail("expected a shape type, got " + Describe(value));
            bool found = false;
            for (const auto& [name, type] : ShapeNames())
                if (name == value.get_string()) shape.Type = type, found = true;
            if (!found) context.Fail("unknown shape type \"" + std::string(value.get_string()) + "\"");
        } else if (member.key() == "Polygon") {
            if (value.is_null()) {
                shape.PolygonAsset = 0;
                continue;
            }
            if (!value.is_string()) context.Fail("expected a polygon GUID, got " + Describe(value));
            if (!context.polygonId) context.Fail("no polygon can be named here");
            shape.PolygonAsset = context.polygonId(value.get_string());
        } else if (member.key() == "Radius") {
            shape.Radius = ReadFixed(value, context);
        } else if (member.key() == "Extents") {
            shape.Extents = ReadVector2(value, context);
        } else if (member.key() == "Offset") {
            shape.Offset = ReadVector2(value, context);
        } else {
            context.Fail("unknown field");
        }
    }
    if (shape.Type == kit::ShapeType::Polygon && shape.PolygonAsset == 0)
        context.Fail("a polygon shape names no polygon");
}

boost::json::value WriteShape(const kit::Shape2D& shape, const WriteContext& context) {
    boost::json::object json;
    for (const auto& [name, type] : ShapeNames())
        if (type == shape.Type) json["Type"] = name;
    std::string polygon = shape.PolygonAsset != 0 && context.polygonGuid ? context.polygonGuid(shape.PolygonAsset) : "";
    json["Polygon"] = polygon.empty() ? boost::json::value(nullptr) : boost::json::value(polygon);
    json["Radius"] = shape.Radius.RawValue;
    json["Extents"] = WriteVector2(shape.Extents);
    json["Offset"] = WriteVector2(shape.Offset);
    return json;
}

} // namespace

const Field* FieldTable::Find(std::string_view name) const {
    for (const auto& field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

void FieldTable::Read(void* object, const boost::json::value& json, ReadContext& context) const {
    if (!json.is_object()) context.Fail("expected a map of fields, got " + Describe(json));
    for (const auto& member : json.get_object()) {
        ReadContext::Step step(context, member.key());
        const Field* field = Find(member.key());
        if (field == nullptr) context.Fail("unknown field");
        field->type->read(field->access(object), member.value(), context);
    }
}

boost::json::object FieldTable::Write(const void* object, const WriteContext& context) const {
    boost::json::object json;
    for (const auto& field : fields)
        json[field.name] = field.type->write(field.access(const_cast<void*>(object)), context);
    return json;
}

std::pair<void*, const FieldType*> LocateField(void* object, const FieldTable& fields,
                                               const std::vector<std::string>& path, ReadContext& context) {
    if (path.empty()) context.Fail("no field named");
    void* at = object;
    const FieldType* type = nullptr;
    const FieldTable* table = &fields;
    for (const auto& part : path) {
        if (type != nullptr && type->kind == FieldKind::Optional) {
            at = type->emplace(at);
            type = type->element;
            table = type->fields;
        }
        if (type != nullptr && type->kind == FieldKind::List) {
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (error != std::errc() || end != part.data() + part.size()) context.Fail(part + " is not an index");
            if (index >= type->size(at)) context.Fail("index " + part + " is outside the list");
            at = type->at(at, index);
            type = type->element;
            table = type->fields;
            continue;
        }
        if (table == nullptr) context.Fail(part + ": not a record");
        const Field* field = table->Find(part);
        if (field == nullptr) context.Fail("Could not find a field called " + part);
        at = field->access(at);
        type = field->type;
        table = type->fields;
    }
    return {at, type};
}

namespace {

using LinkVisitor =
    std::function<void(const std::string& place, std::optional<std::string>& guid, const FieldType& type)>;

void VisitValue(void* value, const FieldType& type, std::string& place, const LinkVisitor& visit) {
    switch (type.kind) {
    case FieldKind::Link:
        visit(place, *type.guid(value), type);
        return;
    case FieldKind::Record:
        for (const auto& field : type.fields->fields) {
            const std::size_t size = place.size();
            place += "/" + field.name;
            VisitValue(field.access(value), *field.type, place, visit);
            place.resize(size);
        }
        return;
    case FieldKind::List:
        for (std::size_t i = 0; i < type.size(value); ++i) {
            const std::size_t size = place.size();
            place += "/" + std::to_string(i);
            VisitValue(type.at(value, i), *type.element, place, visit);
            place.resize(size);
        }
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
    for (const auto& field : fields.fields) {
        place = "/" + field.name;
        VisitValue(field.access(object), *field.type, place, visit);
    }
}

namespace content_detail {

namespace {

FieldType Scalar(std::string name, FieldKind kind,
                 std::function<boost::json::value(const void*, const WriteContext&)> write,
                 std::function<void(void*, const boost::json::value&, ReadContext&)> read) {
    FieldType type;
    type.name = std::move(name);
    type.kind = kind;
    type.write = std::move(write);
    type.read = std::move(read);
    return type;
}

} // namespace

std::string ContentName(std::string_view memberName) {
    if (memberName.size() > 1 && memberName.back() == '_') memberName.remove_suffix(1);
    return std::string(memberName);
}

const FieldType& BoolType() {
    static const FieldType type = Scalar(
        "bool", FieldKind::Bool,
        [](const void* v, const WriteContext&) { return boost::json::value(*static_cast<const bool*>(v)); },
        [](void* v, const boost::json::value& json, ReadContext& context) {
            if (context.Form() == ContentForm::Baked) {
                if (!json.is_bool()) context.Fail("expected true or false, got " + Describe(json));
                *static_cast<bool*>(v) = json.get_bool();
                return;
            }
            const std::string_view text = AuthoredText(json, context, "true or false");
            if (text != "true" && text != "false")
                context.Fail("expected true or false, got \"" + std::string(text) + "\"");
            *static_cast<bool*>(v) = text == "true";
        });
    return type;
}

const FieldType& FixedType() {
    static const FieldType type = Scalar(
        "fixed point", FieldKind::Fixed,
        [](const void* v, const WriteContext&) { return boost::json::value(static_cast<const kit::FP*>(v)->RawValue); },
        [](void* v, const boost::json::value& json, ReadContext& context) {
            *static_cast<kit::FP*>(v) = ReadFixed(json, context);
        });
    return type;
}

const FieldType& Vector2Type() {
    static const FieldType type = Scalar(
        "vector", FieldKind::Vector2,
        [](const void* v, const WriteContext&) { return WriteVector2(*static_cast<const kit::FPVector2*>(v)); },
        [](void* v, const boost::json::value& json, ReadContext& context) {
            *static_cast<kit::FPVector2*>(v) = ReadVector2(json, context);
        });
    return type;
}

const FieldType& StringType() {
    static const FieldType type = Scalar(
        "text", FieldKind::String,
        [](const void* v, const WriteContext&) { return boost::json::value(*static_cast<const std::string*>(v)); },
        [](void* v, const boost::json::value& json, ReadContext& context) {
            if (!json.is_string()) context.Fail("expected text, got " + Describe(json));
            *static_cast<std::string*>(v) = std::string(json.get_string());
        });
    return type;
}

const FieldType& ShapeType() {
    static const FieldType type = Scalar(
        "shape", FieldKind::Shape,
        [](const void* v, const WriteContext& context) {
            return WriteShape(*static_cast<const kit::Shape2D*>(v), context);
        },
        [](void* v, const boost::json::value& json, ReadContext& context) {
            ReadShape(*static_cast<kit::Shape2D*>(v), json, context);
        });
    return type;
}

FieldType MakeLinkType(std::function<std::optional<std::string>*(void*)> guid,
                       std::function<bool(const kit::Asset&)> accepts) {
    FieldType type;
    type.guid = guid;
    type.accepts = std::move(accepts);
    type.name = "link";
    type.kind = FieldKind::Link;
    type.write = [guid](const void* v, const WriteContext&) {
        const auto& value = *guid(const_cast<void*>(v));
        return value ? boost::json::value(*value) : boost::json::value(nullptr);
    };
    type.read = [guid](void* v, const boost::json::value& json, ReadContext& context) {
        auto& value = *guid(v);
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!json.is_string() || json.get_string().empty())
            context.Fail("expected the GUID of an asset, got " + Describe(json));
        value = std::string(json.get_string());
    };
    return type;
}

FieldType MakeIntegerType(std::string name, std::function<long long(const void*)> get,
                          std::function<void(void*, long long)> set, long long min, long long max) {
    FieldType type;
    type.name = std::move(name);
    type.kind = FieldKind::Integer;
    type.write = [get](const void* v, const WriteContext&) { return boost::json::value(get(v)); };
    type.read = [set, min, max](void* v, const boost::json::value& json, ReadContext& context) {
        long long value = 0;
        if (context.Form() == ContentForm::Baked) {
            if (!json.is_int64()) context.Fail("expected a whole number, got " + Describe(json));
            value = json.get_int64();
        } else {
            value = ParseInteger(AuthoredText(json, context, "a whole number"), context);
        }
        if (value < min || value > max)
            context.Fail(std::to_string(value) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        set(v, value);
    };
    return type;
}

FieldType MakeEnumType(std::string name, std::vector<std::pair<std::string, long long>> values,
                       std::function<long long(const void*)> get, std::function<void(void*, long long)> set) {
    FieldType type;
    type.name = std::move(name);
    type.kind = FieldKind::Enum;
    for (const auto& [text, value] : values) type.enumerators.push_back(text);
    type.write = [values, get](const void* v, const WriteContext&) {
        const long long value = get(v);
        for (const auto& [text, number] : values)
            if (number == value) return boost::json::value(text);
        return boost::json::value(value);
    };
    type.read = [values, set](void* v, const boost::json::value& json, ReadContext& context) {
        if (!json.is_string()) context.Fail("expected a name, got " + Describe(json));
        for (const auto& [text, number] : values)
            if (text == json.get_string()) return set(v, number);
        std::string known;
        for (const auto& [text, number] : values) known += (known.empty() ? "" : ", ") + text;
        context.Fail("unknown name \"" + std::string(json.get_string()) + "\" (one of " + known + ")");
    };
    return type;
}

FieldType MakeListType(const FieldType& element, std::function<std::size_t(const void*)> size,
                       std::function<bool(void*, std::size_t)> resize, std::function<void*(void*, std::size_t)> at) {
    FieldType type;
    type.name = "list of " + element.name;
    type.kind = FieldKind::List;
    type.element = &element;
    type.size = size;
    type.at = at;
    type.write = [&element, size, at](const void* v, const WriteContext& context) {
        boost::json::array json;
        void* list = const_cast<void*>(v);
        for (std::size_t i = 0; i < size(v); ++i) json.push_back(element.write(at(list, i), context));
        return boost::json::value(std::move(json));
    };
    type.read = [&element, resize, at](void* v, const boost::json::value& json, ReadContext& context) {
        if (json.is_null() && context.Form() == ContentForm::Authored) {
            if (!resize(v, 0)) context.Fail("expected a list of a fixed length");
            return;
        }
        if (!json.is_array()) context.Fail("expected a list, got " + Describe(json));
        const auto& array = json.get_array();
        if (!resize(v, array.size()))
            context.Fail("a list of " + std::to_string(array.size()) + " has the wrong length");
        for (std::size_t i = 0; i < array.size(); ++i) {
            ReadContext::Step step(context, std::to_string(i));
            element.read(at(v, i), array[i], context);
        }
    };
    return type;
}

FieldType MakeOptionalType(const FieldType& element, std::function<void*(void*)> emplace,
                           std::function<void(void*)> reset, std::function<const void*(const void*)> get,
                           bool nullWhenEmpty) {
    FieldType type;
    type.name = "optional " + element.name;
    type.kind = FieldKind::Optional;
    type.element = &element;
    type.emplace = emplace;
    type.get = [get](void* v) { return const_cast<void*>(get(v)); };
    type.write = [&element, get, nullWhenEmpty](const void* v, const WriteContext& context) {
        const void* value = get(v);
        if (value == nullptr) return nullWhenEmpty ? boost::json::value(nullptr) : boost::json::value();
        return element.write(value, context);
    };
    type.read = [&element, emplace, reset](void* v, const boost::json::value& json, ReadContext& context) {
        if (json.is_null()) return reset(v);
        element.read(emplace(v), json, context);
    };
    return type;
}

FieldType MakeRecordType(std::string name, const FieldTable& fields) {
    FieldType type;
    type.name = std::move(name);
    type.kind = FieldKind::Record;
    type.fields = &fields;
    type.write = [&fields](const void* v, const WriteContext& context) {
        return boost::json::value(fields.Write(v, context));
    };
    type.read = [&fields](void* v, const boost::json::value& json, ReadContext& context) {
        fields.Read(v, json, context);
    };
    return type;
}

} // namespace content_detail

} // namespace sim
