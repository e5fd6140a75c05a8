#pragma once

#include "platform/engine/scene/handle.h"
#include "platform/kit/fields/field_context.h"
#include "platform/kit/fields/field_table.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Scene data is read, written and copied through the kit's field tables. This adds what only the engine has:
/// references to objects and components of the tree being read (resolved once the whole tree exists), the
/// mapping of a copied tree, actions, floating-point values and vectors, raw JSON, and dotted paths with bracketed
/// indexes ("stats.speed", "levels[2].reward", "offset.x").
namespace engine {

class Component;
class Object;

using kit::Field;
using kit::FieldKind;
using kit::FieldsOf;
using kit::FieldTable;
using kit::FieldType;
using kit::FieldTypeOf;

/// Context of one reading: the file and place for errors, and the references to resolve once the
/// whole tree they point into exists.
class ReadContext : public kit::ReadContext {
public:
    explicit ReadContext(std::string file = "<memory>") : kit::ReadContext(std::move(file)) {}

    /// A reference found at the current place: `assign` receives the object at `path`, resolved later.
    using Assign = std::function<void(Object& target, ReadContext& context)>;
    void Refer(std::string path, Assign assign);
    /// Resolves every pending reference through `find` (path to object or null); a path that names no
    /// object is an error.
    void ResolveReferences(const std::function<Object*(std::string_view path)>& find);
    void SetAcceptsReferences(bool accepts) { acceptsReferences_ = accepts; }

private:
    struct Pending {
        std::string path;
        std::string place;
        Assign assign;
    };
    bool acceptsReferences_ = false;
    std::vector<Pending> pending_;
};

/// Maps the objects and components of a copied tree to their copies.
struct CopyContext : kit::CopyContext {
    std::function<Object*(Object*)> object = [](Object* original) { return original; };
    std::function<Component*(Component*)> component = [](Component* original) { return original; };
};

/// A call of a named operation on a component, authored as {"target": path, "component": type, "operation":
/// name}; buttons hold lists of these.
struct Action {
    Handle<Component> target;
    std::string operation;

    /// Runs the operation; throws `MissingObjectError` when the target is gone.
    void Invoke() const;
};

/// The address and type of the field at dotted `path` inside `object` of table `fields`; throws `kit::FieldError` for
/// a bad path.
std::pair<void*, const FieldType*> LocateField(const FieldTable& fields, void* object, std::string_view path);
/// Reads `value` into the field at `path`.
void SetField(const FieldTable& fields, void* object, std::string_view path, const boost::json::value& value,
              ReadContext& context);
[[nodiscard]] boost::json::value GetField(const FieldTable& fields, const void* object, std::string_view path);
/// Sets the field at `path` from text: plain words for numbers, flags, names and strings, else JSON.
void SetFieldFromText(const FieldTable& fields, void* object, std::string_view path, std::string_view text);
/// Sets a numeric or flag field at `path` from a number (animation curves); flags are on above one half.
void SetFieldNumber(const FieldTable& fields, void* object, std::string_view path, double value);

namespace detail {

const FieldType& JsonType();
const FieldType& ActionType();
const FieldType& ObjectReferenceType();
FieldType MakeFloatType(std::string name, std::function<double(const void*)> get,
                        std::function<void(void*, double)> set);
FieldType MakeVectorType(std::string name, std::size_t size, const FieldType& element,
                         std::function<float*(void*)> data);
/// A reference to a component: resolved on the object at the path through `find`, which gives the first
/// component of the right type or null.
FieldType MakeComponentReferenceType(std::string name, std::function<Component*(Object&)> find,
                                     std::function<void(void*, Component*)> set,
                                     std::function<Component*(const void*)> get);
/// The readable name of a C++ type, for texts.
inline std::string TypeNameOf(const std::type_info& type) {
    return kit::TypeName(type);
}
Component* FindFirstComponent(Object& object, const std::function<bool(Component&)>& match);

} // namespace detail

/// Reads a record of type T from JSON; unknown members are errors naming `file` and the place.
template <class T>
T ReadRecord(const boost::json::value& json, std::string_view file = "<memory>") {
    T record{};
    ReadContext context{std::string(file)};
    FieldsOf<T>().Read(&record, json, context);
    return record;
}

/// Writes a record as a JSON object, members in declaration order: the dictionary of field name to value.
template <class T>
boost::json::object WriteRecord(const T& record) {
    return FieldsOf<T>().Write(&record);
}

} // namespace engine

namespace kit {

template <class T>
    requires std::is_floating_point_v<T>
struct FieldTypeMaker<T> {
    static FieldType Make() {
        return engine::detail::MakeFloatType(
            TypeName(typeid(T)), [](const void* v) { return static_cast<double>(*static_cast<const T*>(v)); },
            [](void* v, double d) { *static_cast<T*>(v) = static_cast<T>(d); });
    }
};

template <glm::length_t N>
struct FieldTypeMaker<glm::vec<N, float, glm::defaultp>> {
    static FieldType Make() {
        using V = glm::vec<N, float, glm::defaultp>;
        return engine::detail::MakeVectorType(TypeName(typeid(V)), N, FieldTypeOf<float>(),
                                              [](void* v) { return &(*static_cast<V*>(v))[0]; });
    }
};

template <>
struct FieldTypeMaker<boost::json::value> {
    static FieldType Make() { return engine::detail::JsonType(); }
};

template <>
struct FieldTypeMaker<engine::Action> {
    static FieldType Make() { return engine::detail::ActionType(); }
};

template <class T>
struct FieldTypeMaker<engine::Handle<T>> {
    static FieldType Make() {
        if constexpr (std::is_same_v<T, engine::Object>) {
            return engine::detail::ObjectReferenceType();
        } else {
            return engine::detail::MakeComponentReferenceType(
                TypeName(typeid(T)),
                [](engine::Object& object) {
                    return engine::detail::FindFirstComponent(
                        object, [](engine::Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
                },
                [](void* v, engine::Component* c) {
                    *static_cast<engine::Handle<T>*>(v) = engine::Handle<T>(dynamic_cast<T*>(c));
                },
                [](const void* v) -> engine::Component* { return static_cast<const engine::Handle<T>*>(v)->Get(); });
        }
    }
};

} // namespace kit
