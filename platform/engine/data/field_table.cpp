#include "platform/engine/data/field_table.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>

namespace json = boost::json;

namespace engine {

void ReadContext::Refer(std::string path, Assign assign) {
    if (!acceptsReferences_) Fail("references are only allowed in templates and scenes");
    pending_.push_back(Pending{std::move(path), place_, std::move(assign)});
}

void ReadContext::ResolveReferences(const std::function<Object*(std::string_view path)>& find) {
    auto pending = std::exchange(pending_, {});
    const std::string outer = place_;
    for (auto& reference : pending) {
        place_ = reference.place;
        Object* target = find(reference.path);
        if (!target) Fail("no object at \"" + reference.path + "\"");
        reference.assign(*target, *this);
    }
    place_ = outer;
}

namespace {

std::string KindText(const json::value& json) {
    switch (json.kind()) {
    case json::kind::null:
        return "null";
    case json::kind::bool_:
        return "a flag";
    case json::kind::int64:
    case json::kind::uint64:
    case json::kind::double_:
        return "a number";
    case json::kind::string:
        return "a string";
    case json::kind::array:
        return "an array";
    case json::kind::object:
        return "an object";
    }
    return "a value";
}

[[noreturn]] void Expected(ReadContext& context, std::string_view what, const json::value& json) {
    context.Fail("expected " + std::string(what) + ", found " + KindText(json));
}

double NumberOf(const json::value& json, ReadContext& context) {
    if (json.is_int64()) return static_cast<double>(json.get_int64());
    if (json.is_uint64()) return static_cast<double>(json.get_uint64());
    if (json.is_double()) return json.get_double();
    Expected(context, "a number", json);
}

FieldType MakeSimple(std::string name, FieldKind kind) {
    FieldType type;
    type.name = std::move(name);
    type.kind = kind;
    return type;
}

} // namespace

namespace detail {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.find('<') == std::string::npos) {
        if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    }
    return name;
}

Component* FindFirstComponent(Object& object, const std::function<bool(Component&)>& match) {
    for (Component* component : object.Components())
        if (match(*component)) return component;
    return nullptr;
}

const FieldType& BoolType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("bool", FieldKind::Bool);
        t.write = [](const void* v) { return json::value(*static_cast<const bool*>(v)); };
        t.read = [](void* v, const json::value& j, ReadContext& c) {
            if (!j.is_bool()) Expected(c, "true or false", j);
            *static_cast<bool*>(v) = j.get_bool();
        };
        t.copy = [](void* to, const void* from, const CopyContext&) {
            *static_cast<bool*>(to) = *static_cast<const bool*>(from);
        };
        return t;
    }();
    return type;
}

const FieldType& StringType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("string", FieldKind::String);
        t.write = [](const void* v) { return json::value(*static_cast<const std::string*>(v)); };
        t.read = [](void* v, const json::value& j, ReadContext& c) {
            if (!j.is_string()) Expected(c, "a string", j);
            *static_cast<std::string*>(v) = std::string(j.get_string());
        };
        t.copy = [](void* to, const void* from, const CopyContext&) {
            *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
        };
        return t;
    }();
    return type;
}

const FieldType& JsonType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("json", FieldKind::Json);
        t.write = [](const void* v) { return *static_cast<const json::value*>(v); };
        t.read = [](void* v, const json::value& j, ReadContext&) { *static_cast<json::value*>(v) = j; };
        t.copy = [](void* to, const void* from, const CopyContext&) {
            *static_cast<json::value*>(to) = *static_cast<const json::value*>(from);
        };
        return t;
    }();
    return type;
}

const FieldType& ObjectReferenceType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("object reference", FieldKind::Reference);
        t.write = [](const void* v) {
            const Object* object = static_cast<const Handle<Object>*>(v)->Get();
            return object ? json::value(object->Path()) : json::value(nullptr);
        };
        t.read = [](void* v, const json::value& j, ReadContext& c) {
            auto* handle = static_cast<Handle<Object>*>(v);
            if (j.is_null()) {
                *handle = nullptr;
                return;
            }
            if (!j.is_string()) Expected(c, "an object path", j);
            c.Refer(std::string(j.get_string()), [handle](Object& target, ReadContext&) { *handle = &target; });
        };
        t.copy = [](void* to, const void* from, const CopyContext& c) {
            Object* original = static_cast<const Handle<Object>*>(from)->Get();
            *static_cast<Handle<Object>*>(to) = original ? c.object(original) : nullptr;
        };
        return t;
    }();
    return type;
}

FieldType MakeComponentReferenceType(std::string name, std::function<Component*(Object&)> find,
                                     std::function<void(void*, Component*)> set,
                                     std::function<Component*(const void*)> get) {
    FieldType t = MakeSimple("reference to " + name, FieldKind::Reference);
    t.write = [get](const void* v) {
        const Component* component = get(v);
        return component ? json::value(component->GetObject().Path()) : json::value(nullptr);
    };
    t.read = [find = std::move(find), set, name = std::move(name)](void* v, const json::value& j, ReadContext& c) {
        if (j.is_null()) {
            set(v, nullptr);
            return;
        }
        if (!j.is_string()) Expected(c, "an object path", j);
        c.Refer(std::string(j.get_string()), [v, find, set, name](Object& target, ReadContext& context) {
            Component* component = find(target);
            if (!component) context.Fail("no " + name + " on \"" + target.Path() + "\"");
            set(v, component);
        });
    };
    t.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext& c) {
        Component* original = get(from);
        set(to, original ? c.component(original) : nullptr);
    };
    return t;
}

const FieldType& ActionType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("action", FieldKind::Action);
        t.write = [](const void* v) {
            const auto* action = static_cast<const Action*>(v);
            json::object out;
            if (const Component* target = action->target.Get()) {
                out["target"] = target->GetObject().Path();
                out["component"] = target->Type().Name();
            }
            out["operation"] = action->operation;
            return json::value(out);
        };
        t.read = [](void* v, const json::value& j, ReadContext& c) {
            auto* action = static_cast<Action*>(v);
            if (!j.is_object()) Expected(c, "an action object", j);
            const json::object& object = j.get_object();
            for (const auto& member : object)
                if (member.key() != "target" && member.key() != "component" && member.key() != "operation")
                    c.Fail("unknown action member \"" + std::string(member.key()) + "\"");
            auto text = [&](std::string_view key) -> std::string {
                const json::value* found = object.if_contains(key);
                if (!found || !found->is_string()) c.Fail("an action needs the text \"" + std::string(key) + "\"");
                return std::string(found->get_string());
            };
            const std::string typeName = text("component");
            const ComponentType* componentType = ComponentTypes::Find(typeName);
            if (!componentType) c.Fail("unknown component type \"" + typeName + "\"");
            action->operation = text("operation");
            if (!componentType->FindOperation(action->operation))
                c.Fail("\"" + typeName + "\" has no operation \"" + action->operation + "\"");
            c.Refer(text("target"), [action, componentType](Object& target, ReadContext& context) {
                Component* component = FindFirstComponent(
                    target, [componentType](Component& candidate) { return componentType->IsInstance(candidate); });
                if (!component) context.Fail("no " + componentType->Name() + " on \"" + target.Path() + "\"");
                action->target = component;
            });
        };
        t.copy = [](void* to, const void* from, const CopyContext& c) {
            const auto* original = static_cast<const Action*>(from);
            auto* copy = static_cast<Action*>(to);
            copy->operation = original->operation;
            Component* target = original->target.Get();
            copy->target = target ? c.component(target) : nullptr;
        };
        return t;
    }();
    return type;
}

FieldType MakeIntegerType(std::string name, std::function<long long(const void*)> get,
                          std::function<void(void*, long long)> set, long long min, long long max) {
    FieldType t = MakeSimple(std::move(name), FieldKind::Integer);
    t.write = [get](const void* v) { return json::value(get(v)); };
    t.read = [set, min, max](void* v, const json::value& j, ReadContext& c) {
        const double number = NumberOf(j, c);
        if (number != std::floor(number) || number < static_cast<double>(min) || number > static_cast<double>(max))
            c.Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        set(v, j.is_int64() ? j.get_int64() : static_cast<long long>(number));
    };
    t.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext&) {
        set(to, get(from));
    };
    return t;
}

FieldType MakeFloatType(std::string name, std::function<double(const void*)> get,
                        std::function<void(void*, double)> set) {
    FieldType t = MakeSimple(std::move(name), FieldKind::Float);
    t.write = [get](const void* v) { return json::value(get(v)); };
    t.read = [set](void* v, const json::value& j, ReadContext& c) { set(v, NumberOf(j, c)); };
    t.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext&) {
        set(to, get(from));
    };
    return t;
}

FieldType MakeEnumType(std::string name, std::vector<std::pair<std::string, long long>> values,
                       std::function<long long(const void*)> get, std::function<void(void*, long long)> set) {
    FieldType t = MakeSimple(name, FieldKind::Enum);
    t.write = [get, values](const void* v) {
        const long long value = get(v);
        for (const auto& [text, number] : values)
            if (number == value) return json::value(text);
        return json::value(value);
    };
    t.read = [set, values = std::move(values), name = std::move(name)](void* v, const json::value& j, ReadContext& c) {
        if (j.is_string()) {
            for (const auto& [text, number] : values)
                if (text == j.get_string()) return set(v, number);
            c.Fail("\"" + std::string(j.get_string()) + "\" is no " + name);
        }
        const double number = NumberOf(j, c);
        for (const auto& entry : values)
            if (static_cast<double>(entry.second) == number) return set(v, entry.second);
        c.Fail(std::to_string(number) + " is no " + name);
    };
    t.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const CopyContext&) {
        set(to, get(from));
    };
    return t;
}

FieldType MakeVectorType(std::string name, int size, std::function<float*(void*)> data) {
    FieldType t = MakeSimple(std::move(name), FieldKind::Vector);
    t.write = [size, data](const void* v) {
        json::array out;
        const float* values = data(const_cast<void*>(v));
        for (int i = 0; i < size; ++i) out.push_back(values[i]);
        return json::value(out);
    };
    t.read = [size, data](void* v, const json::value& j, ReadContext& c) {
        if (!j.is_array() || j.get_array().size() != static_cast<std::size_t>(size))
            c.Fail("expected an array of " + std::to_string(size) + " numbers");
        for (int i = 0; i < size; ++i) data(v)[i] = static_cast<float>(NumberOf(j.get_array()[i], c));
    };
    t.copy = [size, data](void* to, const void* from, const CopyContext&) {
        for (int i = 0; i < size; ++i) data(to)[i] = data(const_cast<void*>(from))[i];
    };
    t.element = &FieldTypeOf<float>();
    t.at = [size, data = std::move(data)](void* v, std::size_t index) -> void* {
        return index < static_cast<std::size_t>(size) ? data(v) + index : nullptr;
    };
    return t;
}

FieldType MakeListType(const FieldType& element, std::function<std::size_t(const void*)> size,
                       std::function<bool(void*, std::size_t)> resize, std::function<void*(void*, std::size_t)> at,
                       std::function<const void*(const void*, std::size_t)> constAt) {
    FieldType t = MakeSimple("list of " + element.name, FieldKind::List);
    t.element = &element;
    t.write = [&element, size, constAt](const void* v) {
        json::array out;
        for (std::size_t i = 0; i < size(v); ++i) out.push_back(element.write(constAt(v, i)));
        return json::value(out);
    };
    t.read = [&element, size, resize, at](void* v, const json::value& j, ReadContext& c) {
        if (!j.is_array()) Expected(c, "an array", j);
        const json::array& array = j.get_array();
        if (!resize(v, array.size())) c.Fail("expected " + std::to_string(size(v)) + " entries");
        for (std::size_t i = 0; i < array.size(); ++i) {
            ReadContext::Step step(c, std::to_string(i));
            element.read(at(v, i), array[i], c);
        }
    };
    t.copy = [&element, size, resize = std::move(resize), at, constAt = std::move(constAt)](void* to, const void* from,
                                                                                            const CopyContext& c) {
        resize(to, size(from));
        for (std::size_t i = 0; i < size(from); ++i) element.copy(at(to, i), constAt(from, i), c);
    };
    t.at = [size = std::move(size), at = std::move(at)](void* v, std::size_t i) -> void* {
        return i < size(v) ? at(v, i) : nullptr;
    };
    return t;
}

FieldType MakeMapType(const FieldType& element, std::function<std::vector<std::string>(const void*)> keys,
                      std::function<void(void*)> clear, std::function<void*(void*, std::string_view)> entry,
                      std::function<const void*(const void*, std::string_view)> constEntry) {
    FieldType t = MakeSimple("map of " + element.name, FieldKind::Map);
    t.element = &element;
    t.write = [&element, keys, constEntry](const void* v) {
        json::object out;
        for (const auto& key : keys(v)) out[key] = element.write(constEntry(v, key));
        return json::value(out);
    };
    t.read = [&element, clear, entry](void* v, const json::value& j, ReadContext& c) {
        if (!j.is_object()) Expected(c, "an object", j);
        clear(v);
        for (const auto& member : j.get_object()) {
            ReadContext::Step step(c, member.key());
            element.read(entry(v, member.key()), member.value(), c);
        }
    };
    t.copy = [&element, keys = std::move(keys), clear = std::move(clear), entry,
              constEntry = std::move(constEntry)](void* to, const void* from, const CopyContext& c) {
        clear(to);
        for (const auto& key : keys(from)) element.copy(entry(to, key), constEntry(from, key), c);
    };
    t.entry = std::move(entry);
    return t;
}

FieldType MakeRecordType(std::string name, const FieldTable& fields, std::function<void(void*, const void*)> assign) {
    FieldType t = MakeSimple(std::move(name), FieldKind::Record);
    t.fields = &fields;
    t.write = [&fields](const void* v) { return json::value(fields.Write(v)); };
    t.read = [&fields](void* v, const json::value& j, ReadContext& c) { fields.Read(v, j, c); };
    t.copy = [&fields, assign = std::move(assign)](void* to, const void* from, const CopyContext& c) {
        assign(to, from);
        fields.Copy(to, from, c);
    };
    return t;
}

FieldType MakeOptionalType(const FieldType& element, std::function<void*(void*)> emplace,
                           std::function<void(void*)> reset, std::function<const void*(const void*)> get) {
    FieldType t = MakeSimple("optional " + element.name, FieldKind::Optional);
    t.element = &element;
    t.write = [&element, get](const void* v) {
        const void* value = get(v);
        return value ? element.write(value) : json::value(nullptr);
    };
    t.read = [&element, emplace, reset](void* v, const json::value& j, ReadContext& c) {
        if (j.is_null()) return reset(v);
        element.read(emplace(v), j, c);
    };
    t.copy = [&element, emplace = std::move(emplace), reset = std::move(reset),
              get = std::move(get)](void* to, const void* from, const CopyContext& c) {
        const void* value = get(from);
        if (!value) return reset(to);
        element.copy(emplace(to), value, c);
    };
    return t;
}

} // namespace detail

const Field* FieldTable::Find(std::string_view name) const {
    for (const Field& field : fields)
        if (field.name == name) return &field;
    return nullptr;
}

void FieldTable::Read(void* object, const json::value& json, ReadContext& context) const {
    if (!json.is_object()) Expected(context, "an object", json);
    for (const auto& member : json.get_object()) {
        ReadContext::Step step(context, member.key());
        const Field* field = Find(member.key());
        if (!field) context.Fail("unknown field \"" + std::string(member.key()) + "\"");
        field->type->read(field->access(object), member.value(), context);
    }
}

json::object FieldTable::Write(const void* object) const {
    json::object out;
    for (const Field& field : fields) out[field.name] = field.type->write(field.access(const_cast<void*>(object)));
    return out;
}

void FieldTable::Copy(void* to, const void* from, const CopyContext& context) const {
    for (const Field& field : fields)
        field.type->copy(field.access(to), field.access(const_cast<void*>(from)), context);
}

std::pair<void*, const FieldType*> FieldTable::Locate(void* object, std::string_view path) const {
    ReadContext context("<path>");
    const FieldTable* table = this;
    void* address = object;
    const FieldType* type = nullptr;
    std::size_t start = 0;
    auto fail = [&](std::string_view why) {
        context.Fail("bad field path \"" + std::string(path) + "\": " + std::string(why));
    };
    while (start <= path.size()) {
        std::size_t end = path.find('.', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        std::string_view name = segment.substr(0, segment.find('['));
        if (type && type->kind == FieldKind::Map) {
            address = type->entry(address, name);
            type = type->element;
        } else if (type && type->kind == FieldKind::Vector) {
            // Components of a vector or colour: position.x, colour.a.
            constexpr std::string_view xyzw = "xyzw", rgba = "rgba";
            const std::size_t index = name.size() != 1                  ? std::string_view::npos
                                      : xyzw.find(name[0]) != xyzw.npos ? xyzw.find(name[0])
                                                                        : rgba.find(name[0]);
            if (index == std::string_view::npos) fail("\"" + std::string(name) + "\" is no component of a vector");
            address = type->at(address, index);
            if (!address) fail("the vector has no component \"" + std::string(name) + "\"");
            type = type->element;
        } else {
            if (!table) fail("\"" + std::string(name) + "\" is inside a plain value");
            const Field* field = table->Find(name);
            if (!field) fail("no field \"" + std::string(name) + "\"");
            address = field->access(address);
            type = field->type;
        }
        for (std::size_t open = segment.find('['); open != std::string_view::npos; open = segment.find('[', open + 1)) {
            std::size_t close = segment.find(']', open);
            std::size_t index = 0;
            auto digits = segment.substr(open + 1, close - open - 1);
            if (close == std::string_view::npos || type->kind != FieldKind::List ||
                std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc())
                fail("bad index");
            address = type->at(address, index);
            if (!address) fail("index " + std::to_string(index) + " is outside the list");
            type = type->element;
        }
        table = type->fields;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {address, type};
}

void FieldTable::Set(void* object, std::string_view path, const json::value& value, ReadContext& context) const {
    auto [address, type] = Locate(object, path);
    type->read(address, value, context);
}

json::value FieldTable::Get(const void* object, std::string_view path) const {
    auto [address, type] = Locate(const_cast<void*>(object), path);
    return type->write(address);
}

void FieldTable::SetFromText(void* object, std::string_view path, std::string_view text) const {
    auto [address, type] = Locate(object, path);
    ReadContext context("<text>");
    switch (type->kind) {
    case FieldKind::String:
        type->read(address, json::value(json::string(text)), context);
        return;
    case FieldKind::Bool:
        if (text == "true" || text == "True" || text == "1") return type->read(address, json::value(true), context);
        if (text == "false" || text == "False" || text == "0") return type->read(address, json::value(false), context);
        context.Fail("\"" + std::string(text) + "\" is no flag");
    case FieldKind::Enum:
        if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '-')
            return type->read(address, json::value(json::string(text)), context);
        break;
    default:
        break;
    }
    boost::system::error_code error;
    json::value parsed = json::parse(text, error);
    if (error) context.Fail("\"" + std::string(text) + "\" is not a value of " + type->name);
    type->read(address, parsed, context);
}

void FieldTable::SetNumber(void* object, std::string_view path, double value) const {
    auto [address, type] = Locate(object, path);
    ReadContext context("<animation>");
    if (type->kind == FieldKind::Bool) return type->read(address, json::value(value > 0.5), context);
    if (type->kind == FieldKind::Integer || type->kind == FieldKind::Enum)
        return type->read(address, json::value(static_cast<long long>(std::lround(value))), context);
    type->read(address, json::value(value), context);
}

void Action::Invoke() const {
    Component& component = *target;
    const auto* found = component.Type().FindOperation(operation);
    if (!found) throw std::runtime_error(component.Type().Name() + " has no operation " + operation);
    (*found)(component);
}

} // namespace engine
