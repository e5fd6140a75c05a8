/*
 * Builds the run-time types that read, write and copy single values, lists, maps, optionals and
 * records behind untyped addresses. Scalars come as shared static objects, while the `Make`
 * functions wrap accessors given by the caller and, for containers, pass each entry on to the
 * element's type. Reading depends on the context's form: authored numbers and booleans are text,
 * baked ones are JSON numbers and booleans, and writing produces the baked kind. Element types and
 * field tables are held by reference, so they must outlive every type built on them.
 */
#include "platform/kit/fields/field_table.h"

#include <charconv>

namespace kit::fields {

namespace json = boost::json;

std::string Describe(const json::value& value) {
    std::string text = json::serialize(value);
    // Text of 41 characters or more becomes its first 37 and three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string DataName(std::string_view memberName) {
    // The size check keeps a member named just "_" from ending up with an empty name. Only one
    // underscore goes, so "default_" becomes "default" and "x__" becomes "x_".
    if (memberName.size() > 1 && memberName.back() == '_') memberName.remove_suffix(1);
    return std::string(memberName);
}

long long ParseWholeNumber(std::string_view text, ReadContext& context) {
    long long value = 0;
    const char* begin = text.data();
    // `std::from_chars` accepts a minus sign but no plus sign, so a leading plus is stepped over
    // by hand.
    if (!text.empty() && text.front() == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // The number must fill the text: "12a" stops before the end, a lone "+" leaves nothing to
    // parse, and a value too large for `long long` sets `error`.
    if (error != std::errc() || end != text.data() + text.size() || begin == end)
        context.Fail("expected a whole number, got \"" + std::string(text) + "\"");
    return value;
}

namespace {

/// The text of an authored scalar; fails for anything that is not text.
std::string_view AuthoredText(const json::value& value, ReadContext& context, std::string_view what) {
    // The returned view points into `value`, so it must not be kept longer than the JSON it came
    // from.
    if (!value.is_string()) context.Fail("expected " + std::string(what) + ", got " + Describe(value));
    return value.get_string();
}

FP ReadFixed(const json::value& value, ReadContext& context) {
    // Baked numbers are the raw integer itself and are taken over without conversion; a JSON
    // fraction is refused here, as it is no raw value.
    if (context.Form() == ContentForm::Baked) {
        if (!value.is_int64()) context.Fail("expected a raw fixed-point integer, got " + Describe(value));
        return FP::FromRaw(value.get_int64());
    }
    const std::string_view text = AuthoredText(value, context, "a decimal number");
    try {
        // Whatever standard exception the parser throws is turned into a failure of the context,
        // so that the caller learns the place and the offending text.
        return FP::Parse(text);
    } catch (const std::exception&) {
        context.Fail("expected a decimal number, got \"" + std::string(text) + "\"");
    }
}

FPVector2 ReadVector2(const json::value& value, ReadContext& context) {
    if (!value.is_array() || value.get_array().size() != 2) context.Fail("expected [x, y], got " + Describe(value));
    FPVector2 result;
    {
        // The inner braces end step "0" before step "1" begins; without them an error in Y would
        // be reported as lying below X.
        ReadContext::Step step(context, "0");
        result.X = ReadFixed(value.get_array()[0], context);
    }
    ReadContext::Step step(context, "1");
    result.Y = ReadFixed(value.get_array()[1], context);
    return result;
}

json::value WriteVector2(const FPVector2& v) {
    return json::array{v.X.RawValue, v.Y.RawValue};
}

// One list serves both directions, so a name that is written can be read back. The enum is spelled
// `::kit::ShapeType` because in this namespace plain `ShapeType` is the function that returns the
// shape's field type.
const std::vector<std::pair<std::string, ::kit::ShapeType>>& ShapeNames() {
    static const std::vector<std::pair<std::string, ::kit::ShapeType>> names{{"None", ::kit::ShapeType::None},
                                                                             {"Circle", ::kit::ShapeType::Circle},
                                                                             {"Box", ::kit::ShapeType::Box},
                                                                             {"Polygon", ::kit::ShapeType::Polygon}};
    return names;
}

void ReadShapeType(Shape2D& shape, const json::value& value, ReadContext& context) {
    if (!value.is_string()) context.Fail("expected a shape type, got " + Describe(value));
    for (const auto& [name, type] : ShapeNames())
        if (name == value.get_string()) {
            shape.Type = type;
            return;
        }
    context.Fail("unknown shape type \"" + std::string(value.get_string()) + "\"");
}

void ReadShapePolygon(Shape2D& shape, const json::value& value, ReadContext& context) {
    // Null is handled before the resolver is looked at, so a shape without a polygon can be read
    // in a context that cannot resolve any. An id of 0 means that no polygon is set.
    if (value.is_null()) {
        shape.PolygonAsset = 0;
        return;
    }
    if (!value.is_string()) context.Fail("expected a polygon GUID, got " + Describe(value));
    if (!context.polygonId) context.Fail("no polygon can be named here");
    shape.PolygonAsset = context.polygonId(value.get_string());
}

// Members that are absent leave the shape's present values alone, so this can also change part of
// an existing shape.
void ReadShape(Shape2D& shape, const json::value& value, ReadContext& context) {
    if (!value.is_object()) context.Fail("expected a shape, got " + Describe(value));
    for (const auto& member : value.get_object()) {
        ReadContext::Step step(context, member.key());
        if (member.key() == "Type") {
            ReadShapeType(shape, member.value(), context);
        } else if (member.key() == "Polygon") {
            ReadShapePolygon(shape, member.value(), context);
        } else if (member.key() == "Radius") {
            shape.Radius = ReadFixed(member.value(), context);
        } else if (member.key() == "Extents") {
            shape.Extents = ReadVector2(member.value(), context);
        } else if (member.key() == "Offset") {
            shape.Offset = ReadVector2(member.value(), context);
        } else {
            context.Fail("unknown field \"" + std::string(member.key()) + "\"");
        }
    }
    // Checked only after all members are read, because "Type" and "Polygon" may come in either
    // order. It looks at the resulting shape, not at the JSON: {"Type": "Polygon"} passes if the
    // shape already had a polygon.
    if (shape.Type == ::kit::ShapeType::Polygon && shape.PolygonAsset == 0)
        context.Fail("a polygon shape names no polygon");
}

json::value WriteShape(const Shape2D& shape, const WriteContext& context) {
    json::object out;
    for (const auto& [name, type] : ShapeNames())
        if (type == shape.Type) out["Type"] = name;
    // Id 0, a context without `polygonGuid` and an empty answer from it all end in an empty
    // string, which is written as null.
    const std::string polygon =
        shape.PolygonAsset != 0 && context.polygonGuid ? context.polygonGuid(shape.PolygonAsset) : "";
    out["Polygon"] = polygon.empty() ? json::value(nullptr) : json::value(polygon);
    // Radius, extents and offset are written for every shape type, as raw integers that the baked
    // form of `ReadShape` takes back.
    out["Radius"] = shape.Radius.RawValue;
    out["Extents"] = WriteVector2(shape.Extents);
    out["Offset"] = WriteVector2(shape.Offset);
    return out;
}

// Wraps typed functions in the untyped signatures of `FieldType`. The casts are unchecked, so the
// caller must pass the address of a real `T`. Copying is plain assignment, which suits only values
// that need no mapping from the copy context.
template <class T>
FieldType Scalar(std::string name, FieldKind kind, std::function<json::value(const T&, const WriteContext&)> write,
                 std::function<void(T&, const json::value&, ReadContext&)> read) {
    FieldType type;
    type.name = std::move(name);
    type.kind = kind;
    type.write = [write = std::move(write)](const void* v, const WriteContext& context) {
        return write(*static_cast<const T*>(v), context);
    };
    type.read = [read = std::move(read)](void* v, const json::value& value, ReadContext& context) {
        read(*static_cast<T*>(v), value, context);
    };
    type.copy = &CopyByAssignment<T>;
    return type;
}

} // namespace

const FieldType& BoolType() {
    static const FieldType type = Scalar<bool>(
        "bool", FieldKind::Bool, [](const bool& v, const WriteContext&) { return json::value(v); },
        [](bool& v, const json::value& value, ReadContext& context) {
            if (context.Form() == ContentForm::Baked) {
                if (!value.is_bool()) context.Fail("expected true or false, got " + Describe(value));
                v = value.get_bool();
                return;
            }
            // Authored booleans are the exact words "true" and "false" as text; a bare JSON true
            // fails in `AuthoredText`, and so does "True" in the comparison below.
            const std::string_view text = AuthoredText(value, context, "true or false");
            if (text != "true" && text != "false")
                context.Fail("expected true or false, got \"" + std::string(text) + "\"");
            v = text == "true";
        });
    return type;
}

const FieldType& FixedType() {
    static const FieldType type = Scalar<FP>(
        "fixed point", FieldKind::Number, [](const FP& v, const WriteContext&) { return json::value(v.RawValue); },
        [](FP& v, const json::value& value, ReadContext& context) { v = ReadFixed(value, context); });
    return type;
}

const FieldType& Vector2Type() {
    static const FieldType type = [] {
        FieldType made = Scalar<FPVector2>(
            "vector", FieldKind::Vector, [](const FPVector2& v, const WriteContext&) { return WriteVector2(v); },
            [](FPVector2& v, const json::value& value, ReadContext& context) { v = ReadVector2(value, context); });
        // These three slots come on top of the scalar ones so that `LocateField` can step into a
        // component, such as "y", and go on with it as a fixed-point number. Any index above 1
        // gives null, which it reports as outside.
        made.element = &FixedType();
        made.size = [](const void*) { return std::size_t{2}; };
        made.at = [](void* v, std::size_t index) -> void* {
            auto& vector = *static_cast<FPVector2*>(v);
            return index == 0 ? &vector.X : index == 1 ? &vector.Y : nullptr;
        };
        return made;
    }();
    return type;
}

const FieldType& StringType() {
    static const FieldType type = Scalar<std::string>(
        "text", FieldKind::String, [](const std::string& v, const WriteContext&) { return json::value(v); },
        [](std::string& v, const json::value& value, ReadContext& context) {
            // Text has the same shape in both forms, so the context's form is not asked.
            if (!value.is_string()) context.Fail("expected text, got " + Describe(value));
            v = std::string(value.get_string());
        });
    return type;
}

const FieldType& ShapeType() {
    static const FieldType type = Scalar<Shape2D>(
        "shape", FieldKind::Value, [](const Shape2D& v, const WriteContext& context) { return WriteShape(v, context); },
        [](Shape2D& v, const json::value& value, ReadContext& context) { ReadShape(v, value, context); });
    return type;
}

// `min` and `max` are the limits of the real type behind `get` and `set`; all values travel as
// `long long` in between. `set` may narrow without a check, so `read` has to check the range
// before calling it.
FieldType MakeIntegerType(std::string name, std::function<long long(const void*)> get,
                          std::function<void(void*, long long)> set, long long min, long long max) {
    FieldType type;
    type.name = std::move(name);
    type.kind = FieldKind::Integer;
    type.write = [get](const void* v, const WriteContext&) { return json::value(get(v)); };
    type.read = [set, min, max](void* v, const json::value& value, ReadContext& context) {
        long long number = 0;
        if (context.Form() == ContentForm::Authored) {
            number = ParseWholeNumber(AuthoredText(value, context, "a whole number"), context);
        } else if (value.is_int64()) {
            number = value.get_int64();
        } else if (value.is_uint64() && value.get_uint64() <= static_cast<unsigned long long>(max)) {
            // The condition above has already held the value to `max`, itself a `long long`, so
            // this cast cannot change it.
            number = static_cast<long long>(value.get_uint64());
        } else {
            context.Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", got " + Describe(value));
        }
        // For a field limited to 0..255, "300" parses well but stops here; passed on to an 8-bit
        // `set`, it would be stored as 44.
        if (number < min || number > max)
            context.Fail(std::to_string(number) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        set(v, number);
    };
    // `get` and `set` are moved only here, in the last lambda. The ones above hold their own
    // copies, so building `copy` earlier would leave them with emptied functions. The other `Make`
    // functions follow the same order.
    type.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext&) {
        set(to, get(from));
    };
    return type;
}

FieldType MakeEnumType(std::string name, const std::vector<std::pair<std::string, long long>>& values,
                       std::function<long long(const void*)> get, std::function<void(void*, long long)> set) {
    FieldType type;
    type.name = std::move(name);
    type.kind = FieldKind::Enum;
    for (const auto& [text, value] : values) type.enumerators.push_back(text);
    // If two enumerators share a value, the first one declared gives the name. A value that
    // matches none is written as its number.
    type.write = [values, get](const void* v, const WriteContext&) {
        const long long value = get(v);
        for (const auto& [text, number] : values)
            if (number == value) return json::value(text);
        return json::value(value);
    };
    type.read = [values, set](void* v, const json::value& value, ReadContext& context) {
        // Numbers are accepted only in baked content, and only if an enumerator has that value.
        // Names work in both forms, while an authored number falls through to the "expected a
        // name" failure.
        if (value.is_int64() && context.Form() == ContentForm::Baked) {
            for (const auto& [text, number] : values)
                if (number == value.get_int64()) return set(v, number);
            context.Fail(std::to_string(value.get_int64()) + " is no enumerator");
        }
        if (!value.is_string()) context.Fail("expected a name, got " + Describe(value));
        for (const auto& [text, number] : values)
            if (text == value.get_string()) return set(v, number);
        // The message lists every valid name, such as "None, Circle, Box", so that the author of
        // the content can see the choices.
        std::string known;
        for (const auto& [text, number] : values) known += (known.empty() ? "" : ", ") + text;
        context.Fail("unknown name \"" + std::string(value.get_string()) + "\" (one of " + known + ")");
    };
    type.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext&) {
        set(to, get(from));
    };
    return type;
}

FieldType MakeListType(const FieldType& element, const std::function<std::size_t(const void*)>& size,
                       std::function<bool(void*, std::size_t)> resize, std::function<void*(void*, std::size_t)> at) {
    FieldType type;
    type.name = "list of " + element.name;
    type.kind = FieldKind::List;
    type.element = &element;
    type.size = size;
    // The bounds check is added here, since the `at` passed in may index without one. The lambdas
    // below call that raw function directly and keep within the size themselves.
    type.at = [size, at](void* v, std::size_t i) -> void* { return i < size(v) ? at(v, i) : nullptr; };
    type.write = [&element, size, at](const void* v, const WriteContext& context) {
        json::array out;
        void* list = const_cast<void*>(v);
        for (std::size_t i = 0; i < size(v); ++i) out.push_back(element.write(at(list, i), context));
        return json::value(std::move(out));
    };
    type.read = [&element, size, resize, at](void* v, const json::value& value, ReadContext& context) {
        // An authored null stands for an empty list. A fixed array with entries cannot shrink to
        // 0, so it fails; in baked content null is refused as not being a list.
        if (value.is_null() && context.Form() == ContentForm::Authored) {
            if (!resize(v, 0)) context.Fail("expected a list of a fixed length");
            return;
        }
        if (!value.is_array()) context.Fail("expected a list, got " + Describe(value));
        const auto& array = value.get_array();
        // Resizing comes first because entries are read in place. A vector takes any length, while
        // a fixed array only answers whether the length fits: two values for an array of three
        // fail here.
        if (!resize(v, array.size()))
            context.Fail("a list of " + std::to_string(array.size()) + " has the wrong length (" +
                         std::to_string(size(v)) + " entries)");
        for (std::size_t i = 0; i < array.size(); ++i) {
            ReadContext::Step step(context, std::to_string(i));
            // An entry that existed before is read over, not replaced, so a record in it keeps the
            // fields its JSON does not name.
            element.read(at(v, i), array[i], context);
        }
    };
    type.copy = [&element, size, resize = std::move(resize), at = std::move(at)](void* to, const void* from,
                                                                                 const CopyContext& context) {
        void* source = const_cast<void*>(from);
        resize(to, size(from));
        // The result of `resize` is not needed, as the loop stops at the shorter of the two lists.
        for (std::size_t i = 0; i < size(from) && i < size(to); ++i) element.copy(at(to, i), at(source, i), context);
    };
    return type;
}

FieldType MakeMapType(const FieldType& element, std::function<std::vector<std::string>(const void*)> keys,
                      std::function<void(void*)> clear, std::function<void*(void*, std::string_view)> entry) {
    FieldType type;
    type.name = "map of " + element.name;
    type.kind = FieldKind::Map;
    type.element = &element;
    type.entry = entry;
    type.write = [&element, keys, entry](const void* v, const WriteContext& context) {
        json::object out;
        void* map = const_cast<void*>(v);
        // `entry` makes what is absent, but the keys come from this same map, so each lookup finds
        // its entry and the map declared const is not changed.
        for (const auto& key : keys(v)) out[key] = element.write(entry(map, key), context);
        return json::value(std::move(out));
    };
    type.read = [&element, clear, entry](void* v, const json::value& value, ReadContext& context) {
        if (!value.is_object()) context.Fail("expected a map, got " + Describe(value));
        // The map is emptied first, so afterwards it holds just the keys of the JSON. This differs
        // from a record, where members not named keep their values.
        clear(v);
        for (const auto& member : value.get_object()) {
            ReadContext::Step step(context, member.key());
            element.read(entry(v, member.key()), member.value(), context);
        }
    };
    type.copy = [&element, keys = std::move(keys), clear = std::move(clear),
                 entry = std::move(entry)](void* to, const void* from, const CopyContext& context) {
        void* source = const_cast<void*>(from);
        // Clearing first drops keys that only the target had; each source key then gets a new
        // entry, filled by the element's own copy so that nested values follow their own rules.
        clear(to);
        for (const auto& key : keys(from)) element.copy(entry(to, key), entry(source, key), context);
    };
    return type;
}

FieldType MakeOptionalType(const FieldType& element, std::function<void*(void*)> emplace,
                           std::function<void(void*)> reset, std::function<const void*(const void*)> get) {
    FieldType type;
    type.name = "optional " + element.name;
    type.kind = FieldKind::Optional;
    type.element = &element;
    type.emplace = emplace;
    // `FieldType::get` returns a changeable address, so the const of the accessor is cast away
    // here. Unlike `emplace`, it never makes a value, which lets `VisitLinks` look without filling
    // empty optionals.
    type.get = [get](void* v) { return const_cast<void*>(get(v)); };
    type.write = [&element, get](const void* v, const WriteContext& context) {
        const void* value = get(v);
        return value == nullptr ? json::value(nullptr) : element.write(value, context);
    };
    type.read = [&element, emplace, reset](void* v, const json::value& value, ReadContext& context) {
        // Null empties the optional in both forms. Anything else goes to the element's type, which
        // needs a value to read into, so `emplace` has to run first.
        if (value.is_null()) return reset(v);
        element.read(emplace(v), value, context);
    };
    type.copy = [&element, emplace = std::move(emplace), reset = std::move(reset),
                 get = std::move(get)](void* to, const void* from, const CopyContext& context) {
        const void* value = get(from);
        // An absent source also clears the target, so no old value is left behind.
        if (value == nullptr) return reset(to);
        element.copy(emplace(to), value, context);
    };
    return type;
}

// `fields` is kept by address and used at each call; the static table from `FieldsOf` meets that
// need, a temporary one would not.
FieldType MakeRecordType(std::string name, const FieldTable& fields, std::function<void(void*, const void*)> assign) {
    FieldType type;
    type.name = std::move(name);
    type.kind = FieldKind::Record;
    type.fields = &fields;
    type.write = [&fields](const void* v, const WriteContext& context) {
        return json::value(fields.Write(v, context));
    };
    type.read = [&fields](void* v, const json::value& value, ReadContext& context) { fields.Read(v, value, context); };
    type.copy = [&fields, assign = std::move(assign)](void* to, const void* from, const CopyContext& context) {
        // The order matters. `assign` brings over what the table does not list, then `Copy`
        // overwrites the listed fields through their own types. The other way round, the plain
        // assignment would undo every mapped reference. For a type that cannot be assigned,
        // `MakeFieldType` passes an `assign` that does nothing, and only listed fields are copied.
        assign(to, from);
        fields.Copy(to, from, context);
    };
    return type;
}

} // namespace kit::fields
