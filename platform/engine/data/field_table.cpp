/*
 * Builds the field types that scene data needs beyond plain values, and gives access to single
 * fields by dotted path. Each type bundles write, read and copy functions that work on untyped
 * addresses. References are read in two steps: the type's read queues a path and a setter in the
 * ReadContext, and ResolveReferences later finds the object and runs the setter. Copying sends
 * references through CopyOf, which swaps them for their counterparts when an engine CopyContext is
 * given.
 */
#include "platform/engine/data/field_table.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"

#include <cctype>
#include <cmath>

namespace json = boost::json;

namespace engine {

// Saves the current place with the request, because reading has moved on by the time the reference
// is resolved and an error must still point at the authored spot. The setters queued below hold
// raw field addresses, so those fields must not move or die before ResolveReferences runs.
void ReadContext::Refer(std::string path, Assign assign) {
    if (!acceptsReferences_) Fail("references are only allowed in templates and scenes");
    pending_.push_back(Pending{std::move(path), Place(), std::move(assign)});
}

void ReadContext::ResolveReferences(const std::function<Object*(std::string_view path)>& find) {
    // Emptying the member first keeps the loop on its own list: a setter receives this context and
    // may call Refer, which then queues for a later call.
    auto pending = std::exchange(pending_, {});
    const std::string outer = Place();
    for (auto& reference : pending) {
        SetPlace(reference.place);
        Object* target = find(reference.path);
        if (!target) Fail("no object at \"" + reference.path + "\"");
        reference.assign(*target, *this);
    }
    SetPlace(outer);
}

namespace {

/// The engine's context of a reading that meets a reference; other readings cannot resolve one.
ReadContext& ReferringContext(kit::ReadContext& context) {
    // Plain kit readings have no queue, so the class of the context decides. An engine context
    // passes here, yet its Refer still fails unless SetAcceptsReferences(true) was called.
    auto* engineContext = dynamic_cast<ReadContext*>(&context);
    if (engineContext == nullptr) context.Fail("references are only allowed in templates and scenes");
    return *engineContext;
}

// Null stays null. Under a plain kit context the original pointer is kept, so the copy refers to
// the same object as its source.
Object* CopyOf(Object* original, const kit::CopyContext& context) {
    const auto* engineContext = dynamic_cast<const CopyContext*>(&context);
    return original != nullptr && engineContext != nullptr ? engineContext->object(original) : original;
}

Component* CopyOf(Component* original, const kit::CopyContext& context) {
    const auto* engineContext = dynamic_cast<const CopyContext*>(&context);
    return original != nullptr && engineContext != nullptr ? engineContext->component(original) : original;
}

// Boost.JSON keeps integers and doubles as separate kinds, and its getters do not convert, so 3
// arrives as int64 and 3.5 as double. The function ends on Fail, which must therefore not return.
double NumberOf(const json::value& value, kit::ReadContext& context) {
    if (value.is_int64()) return static_cast<double>(value.get_int64());
    if (value.is_uint64()) return static_cast<double>(value.get_uint64());
    if (value.is_double()) return value.get_double();
    context.Fail("expected a number, got " + kit::fields::Describe(value));
}

FieldType MakeSimple(std::string name, FieldKind kind) {
    FieldType type;
    type.name = std::move(name);
    type.kind = kind;
    return type;
}

} // namespace

namespace detail {

// Goes by the order of Components(), so with several matches the earliest wins.
Component* FindFirstComponent(Object& object, const std::function<bool(Component&)>& match) {
    for (Component* component : object.Components())
        if (match(*component)) return component;
    return nullptr;
}

const FieldType& JsonType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("json", FieldKind::Value);
        t.write = [](const void* v, const kit::WriteContext&) { return *static_cast<const json::value*>(v); };
        t.read = [](void* v, const json::value& j, kit::ReadContext&) { *static_cast<json::value*>(v) = j; };
        t.copy = &kit::fields::CopyByAssignment<json::value>;
        return t;
    }();
    return type;
}

// Stores an object as its path, or as JSON null for an empty handle. Reading null clears the
// handle at once, but a path is only queued, so the handle keeps its former value until the
// reference is resolved.
const FieldType& ObjectReferenceType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("object reference", FieldKind::Reference);
        t.write = [](const void* v, const kit::WriteContext&) {
            const Object* object = static_cast<const Handle<Object>*>(v)->Get();
            return object ? json::value(object->Path()) : json::value(nullptr);
        };
        t.read = [](void* v, const json::value& j, kit::ReadContext& c) {
            auto* handle = static_cast<Handle<Object>*>(v);
            if (j.is_null()) {
                *handle = nullptr;
                return;
            }
            if (!j.is_string()) c.Fail("expected an object path, got " + kit::fields::Describe(j));
            ReferringContext(c).Refer(std::string(j.get_string()),
                                      [handle](Object& target, ReadContext&) { *handle = &target; });
        };
        t.copy = [](void* to, const void* from, const kit::CopyContext& c) {
            *static_cast<Handle<Object>*>(to) = CopyOf(static_cast<const Handle<Object>*>(from)->Get(), c);
        };
        return t;
    }();
    return type;
}

// The data names only the object, since the field itself fixes the component class; reading takes
// whatever `find` picks there. The callbacks hide the concrete handle type from this function.
FieldType MakeComponentReferenceType(std::string name, std::function<Component*(Object&)> find,
                                     std::function<void(void*, Component*)> set,
                                     std::function<Component*(const void*)> get) {
    FieldType t = MakeSimple("reference to " + name, FieldKind::Reference);
    t.write = [get](const void* v, const kit::WriteContext&) {
        const Component* component = get(v);
        return component ? json::value(component->GetObject().Path()) : json::value(nullptr);
    };
    // `find` and `name` are moved here because this is their last use, while `set` is copied
    // because the copy function below still needs it.
    t.read = [find = std::move(find), set, name = std::move(name)](void* v, const json::value& j, kit::ReadContext& c) {
        if (j.is_null()) return set(v, nullptr);
        if (!j.is_string()) c.Fail("expected an object path, got " + kit::fields::Describe(j));
        ReferringContext(c).Refer(std::string(j.get_string()),
                                  [v, find, set, name](Object& target, ReadContext& context) {
                                      Component* component = find(target);
                                      if (!component) context.Fail("no " + name + " on \"" + target.Path() + "\"");
                                      set(v, component);
                                  });
    };
    t.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const kit::CopyContext& c) {
        set(to, CopyOf(get(from), c));
    };
    return t;
}

// An action is checked in two stages. Its shape, component type and operation are checked while
// reading, so a misspelt operation fails at once; only the search for the target component waits
// for the tree. The type name is stored beside the path because Handle<Component> does not say
// which class to look for.
const FieldType& ActionType() {
    static const FieldType type = [] {
        FieldType t = MakeSimple("action", FieldKind::Value);
        t.write = [](const void* v, const kit::WriteContext&) {
            const auto* action = static_cast<const Action*>(v);
            json::object out;
            if (const Component* target = action->target.Get()) {
                out["target"] = target->GetObject().Path();
                out["component"] = target->Type().Name();
            }
            out["operation"] = action->operation;
            return json::value(out);
        };
        t.read = [](void* v, const json::value& j, kit::ReadContext& c) {
            auto* action = static_cast<Action*>(v);
            if (!j.is_object()) c.Fail("expected an action object, got " + kit::fields::Describe(j));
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
            ReferringContext(c).Refer(text("target"), [action, componentType](Object& target, ReadContext& context) {
                Component* component = FindFirstComponent(
                    target, [componentType](Component& candidate) { return componentType->IsInstance(candidate); });
                if (!component) context.Fail("no " + componentType->Name() + " on \"" + target.Path() + "\"");
                action->target = component;
            });
        };
        t.copy = [](void* to, const void* from, const kit::CopyContext& c) {
            const auto* original = static_cast<const Action*>(from);
            auto* copy = static_cast<Action*>(to);
            copy->operation = original->operation;
            copy->target = CopyOf(original->target.Get(), c);
        };
        return t;
    }();
    return type;
}

FieldType MakeFloatType(std::string name, std::function<double(const void*)> get,
                        std::function<void(void*, double)> set) {
    FieldType t = MakeSimple(std::move(name), FieldKind::Number);
    t.write = [get](const void* v, const kit::WriteContext&) { return json::value(get(v)); };
    t.read = [set](void* v, const json::value& j, kit::ReadContext& c) { set(v, NumberOf(j, c)); };
    t.copy = [get = std::move(get), set = std::move(set)](void* to, const void* from, const kit::CopyContext&) {
        set(to, get(from));
    };
    return t;
}

// `data` must yield the first of `size` adjacent floats. Only a pointer to `element` is kept, so
// the element type must outlive the vector type.
FieldType MakeVectorType(std::string name, std::size_t size, const FieldType& element,
                         std::function<float*(void*)> data) {
    FieldType t = MakeSimple(std::move(name), FieldKind::Vector);
    t.write = [size, data](const void* v, const kit::WriteContext&) {
        json::array out;
        const float* values = data(const_cast<void*>(v));
        for (std::size_t i = 0; i < size; ++i) out.push_back(values[i]);
        return json::value(out);
    };
    // The length must match exactly: with size 3, [1, 2] fails before a float is touched. Elements
    // are then stored one by one, each accepting integers as well as doubles.
    t.read = [size, data](void* v, const json::value& j, kit::ReadContext& c) {
        if (!j.is_array() || j.get_array().size() != size)
            c.Fail("expected an array of " + std::to_string(size) + " numbers, got " + kit::fields::Describe(j));
        for (std::size_t i = 0; i < size; ++i) data(v)[i] = static_cast<float>(NumberOf(j.get_array()[i], c));
    };
    t.copy = [size, data](void* to, const void* from, const kit::CopyContext&) {
        for (std::size_t i = 0; i < size; ++i) data(to)[i] = data(const_cast<void*>(from))[i];
    };
    t.element = &element;
    t.size = [size](const void*) { return size; };
    // With size 3, index 2 gives the last float and index 3 gives null, which leaves the error to
    // the caller.
    t.at = [size, data = std::move(data)](void* v, std::size_t index) -> void* {
        return index < size ? data(v) + index : nullptr;
    };
    return t;
}

} // namespace detail

// This context serves errors only. Its file name is the path itself, so a bad path is reported
// with the text that was asked for.
std::pair<void*, const FieldType*> LocateField(const FieldTable& fields, void* object, std::string_view path) {
    ReadContext context("<path \"" + std::string(path) + "\">");
    return kit::LocateField(object, fields, kit::SplitFieldPath(path, context), context);
}

// Errors in the value go to the caller's context, with its file and place. If that context accepts
// references, the caller must also resolve them afterwards.
void SetField(const FieldTable& fields, void* object, std::string_view path, const json::value& value,
              ReadContext& context) {
    auto [address, type] = LocateField(fields, object, path);
    type->read(address, value, context);
}

json::value GetField(const FieldTable& fields, const void* object, std::string_view path) {
    auto [address, type] = LocateField(fields, const_cast<void*>(object), path);
    return type->write(address, {});
}

// The field's kind decides how text becomes JSON, and the type's normal read does the rest. The
// local context does not accept references, so a reference field can be cleared with null but not
// pointed at a path.
void SetFieldFromText(const FieldTable& fields, void* object, std::string_view path, std::string_view text) {
    auto [address, type] = LocateField(fields, object, path);
    ReadContext context("<text>");
    switch (type->kind) {
    case FieldKind::String:
        // Taken literally, so 12 is stored as text and typed quotes become part of the value.
        type->read(address, json::value(json::string(text)), context);
        return;
    case FieldKind::Bool:
        if (text == "true" || text == "True" || text == "1") return type->read(address, json::value(true), context);
        if (text == "false" || text == "False" || text == "0") return type->read(address, json::value(false), context);
        context.Fail("\"" + std::string(text) + "\" is no flag");
    case FieldKind::Enum:
        // A word is an enum name and must be wrapped as a JSON string. Text such as 2 or -1 goes
        // on to be parsed as a number.
        if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '-')
            return type->read(address, json::value(json::string(text)), context);
        break;
    default:
        break;
    }
    // The remaining kinds must be written as JSON, for example [1, 2, 3] for a vector of three.
    boost::system::error_code error;
    json::value parsed = json::parse(text, error);
    if (error) context.Fail("\"" + std::string(text) + "\" is not a value of " + type->name);
    type->read(address, parsed, context);
}

// Integers and enums get a rounded JSON integer, with halves going away from zero: 2.5 gives 3 and
// -2.5 gives -3. A flag at exactly 0.5 is off. Other kinds receive the double unchanged, and their
// read decides whether it fits.
void SetFieldNumber(const FieldTable& fields, void* object, std::string_view path, double value) {
    auto [address, type] = LocateField(fields, object, path);
    ReadContext context("<animation>");
    if (type->kind == FieldKind::Bool) return type->read(address, json::value(value > 0.5), context);
    if (type->kind == FieldKind::Integer || type->kind == FieldKind::Enum)
        return type->read(address, json::value(static_cast<long long>(std::lround(value))), context);
    type->read(address, json::value(value), context);
}

// Looks the operation up by name on each call, so an action filled in by code, which never went
// through ActionType's read, is checked too. The component's own type is asked.
void Action::Invoke() const {
    Component& component = *target;
    const auto* found = component.Type().FindOperation(operation);
    if (!found) throw std::runtime_error(component.Type().Name() + " has no operation " + operation);
    (*found)(component);
}

} // namespace engine
