#pragma once

#include "platform/engine/data/data_error.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Object;
class FieldTable;

/// Context of one reading: the file and place for errors, and the references to resolve once the whole tree
/// they point into exists.
class ReadContext {
public:
    explicit ReadContext(std::string file = "<memory>") : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    const std::string& Place() const { return place_; }
    [[noreturn]] void Fail(std::string_view message) const { throw DataError(file_, place_, message); }

    /// Enters `/segment` below the current place while the returned guard lives.
    class Step {
    public:
        Step(ReadContext& context, std::string_view segment) : context_(context), size_(context.place_.size()) {
            context.place_ += '/';
            context.place_ += segment;
        }
        ~Step() { context_.place_.resize(size_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& context_;
        std::size_t size_;
    };

    /// A reference found at the current place: `assign` receives the object at `path`, resolved later.
    using Assign = std::function<void(Object& target, ReadContext& context)>;
    void Refer(std::string path, Assign assign);
    /// Whether references can be resolved here (only inside templates and scenes).
    bool AcceptsReferences() const { return acceptsReferences_; }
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
    std::string file_;
    std::string place_;
    bool acceptsReferences_ = false;
    std::vector<Pending> pending_;
};

/// Maps the objects and components of a copied tree to their copies.
struct CopyContext {
    std::function<Object*(Object*)> object = [](Object* original) { return original; };
    std::function<Component*(Component*)> component = [](Component* original) { return original; };
};

enum class FieldKind {
    Bool,
    Integer,
    Float,
    String,
    Enum,
    Vector,
    List,
    Map,
    Record,
    Reference,
    Action,
    Json,
    Optional
};

/// The run-time form of one field type: how to read, write and copy a value of it, made once per C++ type
/// from its field list.
struct FieldType {
    std::string name;
    FieldKind kind = FieldKind::Json;
    std::function<boost::json::value(const void* value)> write;
    std::function<void(void* value, const boost::json::value& json, ReadContext& context)> read;
    std::function<void(void* to, const void* from, const CopyContext& context)> copy;
    const FieldTable* fields = nullptr;                          ///< The members of a record.
    const FieldType* element = nullptr;                          ///< The entries of a list or map.
    std::function<void*(void* list, std::size_t index)> at;      ///< List entry or null.
    std::function<void*(void* map, std::string_view key)> entry; ///< Map entry, created.
};

/// One named field of a record or component.
struct Field {
    std::string name;
    const FieldType* type;
    std::function<void*(void* object)> access;
};

/// The fields of one type in declaration order (bases first). Paths name nested fields with dots and list
/// entries with brackets: "stats.speed", "levels[2].reward".
class FieldTable {
public:
    std::vector<Field> fields;

    const Field* Find(std::string_view name) const;
    /// Reads the members present in `json` into `object`; an unknown member or a wrong value is an error.
    void Read(void* object, const boost::json::value& json, ReadContext& context) const;
    boost::json::object Write(const void* object) const;
    void Copy(void* to, const void* from, const CopyContext& context) const;

    /// The address and type of the field at `path` inside `object`; throws `DataError` for a bad path.
    std::pair<void*, const FieldType*> Locate(void* object, std::string_view path) const;
    void Set(void* object, std::string_view path, const boost::json::value& value, ReadContext& context) const;
    boost::json::value Get(const void* object, std::string_view path) const;
    /// Sets the field at `path` from text: plain words for numbers, flags, names and strings, else JSON.
    void SetFromText(void* object, std::string_view path, std::string_view text) const;
    /// Sets a numeric or flag field at `path` from a number (animation curves).
    void SetNumber(void* object, std::string_view path, double value) const;
};

/// A call of a named operation on a component, authored as {"target": path, "component": type, "operation":
/// name}; buttons hold lists of these.
struct Action {
    Handle<Component> target;
    std::string operation;

    /// Runs the operation; throws `MissingObjectError` when the target is gone.
    void Invoke() const;
};

template <class T>
const FieldType& FieldTypeOf();
template <class T>
const FieldTable& FieldsOf();

namespace detail {

const FieldType& BoolType();
const FieldType& StringType();
const FieldType& JsonType();
const FieldType& ActionType();
const FieldType& ObjectReferenceType();
FieldType MakeIntegerType(std::string name, std::function<long long(const void*)> get,
                          std::function<void(void*, long long)> set, long long min, long long max);
FieldType MakeFloatType(std::string name, std::function<double(const void*)> get,
                        std::function<void(void*, double)> set);
FieldType MakeEnumType(std::string name, std::vector<std::pair<std::string, long long>> values,
                       std::function<long long(const void*)> get, std::function<void(void*, long long)> set);
FieldType MakeVectorType(std::string name, int size, std::function<float*(void*)> data);
FieldType MakeListType(const FieldType& element, std::function<std::size_t(const void*)> size,
                       std::function<bool(void*, std::size_t)> resize, std::function<void*(void*, std::size_t)> at,
                       std::function<const void*(const void*, std::size_t)> constAt);
FieldType MakeMapType(const FieldType& element, std::function<std::vector<std::string>(const void*)> keys,
                      std::function<void(void*)> clear, std::function<void*(void*, std::string_view)> entry,
                      std::function<const void*(const void*, std::string_view)> constEntry);
FieldType MakeRecordType(std::string name, const FieldTable& fields, std::function<void(void*, const void*)> assign);
/// A value that may be none (written as null).
FieldType MakeOptionalType(const FieldType& element, std::function<void*(void*)> emplace,
                           std::function<void(void*)> reset, std::function<const void*(const void*)> get);
/// A reference to a component: resolved on the object at the path through `find`, which gives the first
/// component of the right type or null.
FieldType MakeComponentReferenceType(std::string name, std::function<Component*(Object&)> find,
                                     std::function<void(void*, Component*)> set,
                                     std::function<Component*(const void*)> get);
std::string TypeNameOf(const std::type_info& type);
Component* FindFirstComponent(Object& object, const std::function<bool(Component&)>& match);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

/// A record that keeps its live state apart from its stored fields: `BeforeStore` fills the stored fields from the
/// live state just before a write, `AfterRestore` rebuilds the live state from them just after a read.
template <class T>
concept HasStoreSteps = requires(T& value) {
    value.BeforeStore();
    value.AfterRestore();
};

template <class T>
FieldTable MakeFieldTable() {
    FieldTable table;
    using namespace boost::describe;
    using Members = describe_members<T, mod_public | mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto member) {
        using Member = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
        table.fields.push_back(Field{member.name, &FieldTypeOf<Member>(), [pointer = member.pointer](void* object) {
                                         return static_cast<void*>(&(static_cast<T*>(object)->*pointer));
                                     }});
    });
    return table;
}

template <class T>
FieldType MakeFieldType() {
    if constexpr (std::is_same_v<T, bool>) {
        return BoolType();
    } else if constexpr (std::is_integral_v<T>) {
        return MakeIntegerType(
            TypeNameOf(typeid(T)), [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); },
            [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); },
            static_cast<long long>(std::numeric_limits<T>::min()),
            std::is_same_v<T, unsigned long long> || std::is_same_v<T, unsigned long>
                ? std::numeric_limits<long long>::max()
                : static_cast<long long>(std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        return MakeFloatType(
            TypeNameOf(typeid(T)), [](const void* v) { return static_cast<double>(*static_cast<const T*>(v)); },
            [](void* v, double d) { *static_cast<T*>(v) = static_cast<T>(d); });
    } else if constexpr (std::is_same_v<T, std::string>) {
        return StringType();
    } else if constexpr (std::is_same_v<T, boost::json::value>) {
        return JsonType();
    } else if constexpr (std::is_same_v<T, Action>) {
        return ActionType();
    } else if constexpr (std::is_same_v<T, Handle<Object>>) {
        return ObjectReferenceType();
    } else if constexpr (IsHandle<T>::value) {
        using Target = std::remove_cvref_t<decltype(*std::declval<T>().Get())>;
        return MakeComponentReferenceType(
            TypeNameOf(typeid(Target)),
            [](Object& object) {
                return FindFirstComponent(object, [](Component& c) { return dynamic_cast<Target*>(&c) != nullptr; });
            },
            [](void* v, Component* c) { *static_cast<T*>(v) = T(dynamic_cast<Target*>(c)); },
            [](const void* v) -> Component* { return static_cast<const T*>(v)->Get(); });
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
        return MakeVectorType(TypeNameOf(typeid(T)), T::length(), [](void* v) { return &(*static_cast<T*>(v))[0]; });
    } else if constexpr (std::is_enum_v<T> && boost::describe::has_describe_enumerators<T>::value) {
        std::vector<std::pair<std::string, long long>> values;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
            [&](auto e) { values.emplace_back(e.name, static_cast<long long>(e.value)); });
        return MakeEnumType(
            TypeNameOf(typeid(T)), std::move(values),
            [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); },
            [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); });
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return MakeIntegerType(
            TypeNameOf(typeid(T)), [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); },
            [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); },
            static_cast<long long>(std::numeric_limits<U>::min()),
            static_cast<long long>(std::numeric_limits<U>::max()));
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        return MakeListType(
            FieldTypeOf<E>(), [](const void* v) { return static_cast<const T*>(v)->size(); },
            [](void* v, std::size_t n) {
                static_cast<T*>(v)->resize(n);
                return true;
            },
            [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; },
            [](const void* v, std::size_t i) -> const void* { return &(*static_cast<const T*>(v))[i]; });
    } else if constexpr (IsArray<T>::value) {
        using E = typename T::value_type;
        return MakeListType(
            FieldTypeOf<E>(), [](const void* v) { return static_cast<const T*>(v)->size(); },
            [](void* v, std::size_t n) { return n == static_cast<T*>(v)->size(); },
            [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; },
            [](const void* v, std::size_t i) -> const void* { return &(*static_cast<const T*>(v))[i]; });
    } else if constexpr (IsOptional<T>::value) {
        using E = typename T::value_type;
        return MakeOptionalType(
            FieldTypeOf<E>(), [](void* v) -> void* { return &static_cast<T*>(v)->emplace(); },
            [](void* v) { static_cast<T*>(v)->reset(); },
            [](const void* v) -> const void* {
                const T& optional = *static_cast<const T*>(v);
                return optional ? &*optional : nullptr;
            });
    } else if constexpr (IsStringMap<T>::value) {
        using V = typename T::mapped_type;
        return MakeMapType(
            FieldTypeOf<V>(),
            [](const void* v) {
                std::vector<std::string> keys;
                for (const auto& [key, value] : *static_cast<const T*>(v)) keys.push_back(key);
                return keys;
            },
            [](void* v) { static_cast<T*>(v)->clear(); },
            [](void* v, std::string_view key) -> void* { return &(*static_cast<T*>(v))[std::string(key)]; },
            [](const void* v, std::string_view key) -> const void* {
                const T& map = *static_cast<const T*>(v);
                auto found = map.find(std::string(key));
                return found == map.end() ? nullptr : &found->second;
            });
    } else {
        static_assert(boost::describe::has_describe_members<T>::value,
                      "A field type needs a field list (BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS)");
        FieldType type = MakeRecordType(TypeNameOf(typeid(T)), FieldsOf<T>(), [](void* to, const void* from) {
            if constexpr (std::is_copy_assignable_v<T>) *static_cast<T*>(to) = *static_cast<const T*>(from);
        });
        if constexpr (HasStoreSteps<T>) {
            type.read = [read = type.read](void* value, const boost::json::value& json, ReadContext& context) {
                read(value, json, context);
                static_cast<T*>(value)->AfterRestore();
            };
            type.write = [write = type.write](const void* value) {
                T stored = *static_cast<const T*>(value);
                stored.BeforeStore();
                return write(&stored);
            };
        }
        return type;
    }
}

} // namespace detail

/// The run-time form of field type T, made on first use.
template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

/// The field table of record or component type T, made on first use from its field list; types without a
/// field list have an empty table.
template <class T>
const FieldTable& FieldsOf() {
    static const FieldTable table = [] {
        if constexpr (boost::describe::has_describe_members<T>::value) {
            return detail::MakeFieldTable<T>();
        } else {
            return FieldTable{};
        }
    }();
    return table;
}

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
