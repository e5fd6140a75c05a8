#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/fields/field_context.h"
#include "platform/kit/fp.h"
#include "platform/kit/fp_vector2.h"
#include "platform/kit/physics/body.h"
#include "platform/kit/type_name.h"

#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <climits>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/// The run-time field tables, made once per C++ type from its field list (Boost.Describe), so that every loader,
/// writer, copier and override reads and writes values through one path that is not a template. The simulation's
/// content and the engine's scene data both use them; each adds the value types of its own layer by specialising
/// `FieldTypeMaker`.
namespace kit {

/// What a field type is, as readers of paths and visitors of values see it.
enum class FieldKind {
    Bool,
    Integer,
    Number, ///< Fixed or floating point.
    Vector, ///< A fixed number of numbers, reached by index or by the names x y z w and r g b a.
    String,
    Enum,
    Reference, ///< A link to an asset or to another object.
    List,
    Map,
    Record,
    Optional,
    Value ///< Read and written whole (a shape, an action, raw JSON).
};

class FieldTable;

/// The run-time form of one field type. A slot that does not fit the kind is empty.
struct FieldType {
    std::string name;
    FieldKind kind = FieldKind::Record;
    std::function<boost::json::value(const void* value, const WriteContext& context)> write;
    std::function<void(void* value, const boost::json::value& json, ReadContext& context)> read;
    /// Copies `from` over `to`, both of this type.
    std::function<void(void* to, const void* from, const CopyContext& context)> copy;
    const FieldTable* fields = nullptr;                     ///< The members of a record.
    const FieldType* element = nullptr;                     ///< Entries of a list, vector or map; an optional's value.
    std::function<std::size_t(const void* list)> size;      ///< Entries of a list or vector.
    std::function<void*(void* list, std::size_t index)> at; ///< A list or vector entry, or null past the end.
    std::function<void*(void* map, std::string_view key)> entry; ///< A map entry, made when absent.
    std::function<void*(void* optional)> emplace;                ///< The optional's value, made when absent.
    std::function<void*(void* optional)> get;                    ///< The optional's value, or null.
    std::function<std::optional<std::string>*(void* link)> guid; ///< The GUID an asset link holds.
    std::function<bool(const Asset& asset)> accepts;             ///< Whether an asset link may name this asset.
    std::vector<std::string> enumerators;                        ///< Names of an enumeration, in declaration order.
};

/// One named field of a record: its name in data (a trailing underscore dropped) and where it lives.
struct Field {
    std::string name;
    const FieldType* type;
    std::function<void*(void* object)> access;
};

/// The fields of one record type in declaration order, bases first.
class FieldTable {
public:
    std::vector<Field> fields;

    [[nodiscard]] const Field* Find(std::string_view name) const;
    /// Reads the members present in `json` (an object) into `object`; an unknown member or a wrong value fails
    /// with the place of the member.
    void Read(void* object, const boost::json::value& json, ReadContext& context) const;
    [[nodiscard]] boost::json::object Write(const void* object, const WriteContext& context = {}) const;
    /// Copies every field of `from` over `to`, both of this table's type.
    void Copy(void* to, const void* from, const CopyContext& context) const;
};

/// Made by a layer for the value types it adds: a specialisation has `static FieldType Make()`.
template <class T, class = void>
struct FieldTypeMaker;

template <class T>
concept HasFieldTypeMaker = requires { FieldTypeMaker<T>::Make(); };

template <class T>
const FieldType& FieldTypeOf();
template <class T>
const FieldTable& FieldsOf();

/// The building blocks of field types, for the makers of the layers above.
namespace fields {

const FieldType& BoolType();
const FieldType& FixedType();
const FieldType& Vector2Type();
const FieldType& StringType();
const FieldType& ShapeType();
FieldType MakeIntegerType(std::string name, std::function<long long(const void*)> get,
                          std::function<void(void*, long long)> set, long long min, long long max);
FieldType MakeEnumType(std::string name, const std::vector<std::pair<std::string, long long>>& values,
                       std::function<long long(const void*)> get, std::function<void(void*, long long)> set);
/// `resize` answers whether the list can take that many entries (a fixed array cannot change its length).
FieldType MakeListType(const FieldType& element, const std::function<std::size_t(const void*)>& size,
                       std::function<bool(void*, std::size_t)> resize, std::function<void*(void*, std::size_t)> at);
FieldType MakeMapType(const FieldType& element, std::function<std::vector<std::string>(const void*)> keys,
                      std::function<void(void*)> clear, std::function<void*(void*, std::string_view)> entry);
/// A value that may be absent, written as null.
FieldType MakeOptionalType(const FieldType& element, std::function<void*(void*)> emplace,
                           std::function<void(void*)> reset, std::function<const void*(const void*)> get);
/// `assign` copies the whole record before its fields are copied one by one (so that references are mapped).
FieldType MakeRecordType(std::string name, const FieldTable& fields, std::function<void(void*, const void*)> assign);
/// A copy by plain assignment, for values that refer to nothing.
template <class T>
void CopyByAssignment(void* to, const void* from, const CopyContext&) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}
/// The name of a member in data: a trailing underscore (a keyword's escape) dropped.
std::string DataName(std::string_view memberName);
/// A short form of a JSON value for error texts.
std::string Describe(const boost::json::value& json);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class T>
FieldTable MakeFieldTable() {
    FieldTable table;
    using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto member) {
        using Member = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
        table.fields.push_back(
            Field{DataName(member.name), &FieldTypeOf<Member>(), [pointer = member.pointer](void* object) {
                      return static_cast<void*>(&(static_cast<T*>(object)->*pointer));
                  }});
    });
    return table;
}

template <class T>
FieldType MakeIntegerOf(long long min, long long max) {
    return MakeIntegerType(
        TypeName(typeid(T)), [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); },
        [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); }, min, max);
}

/// A list kept in a vector (`Fixed` false) or in an array of a fixed length.
template <class Container, bool Fixed>
FieldType MakeIndexedList() {
    using E = std::remove_cvref_t<decltype(std::declval<Container&>()[0])>;
    return MakeListType(
        FieldTypeOf<E>(), [](const void* v) { return std::size(*static_cast<const Container*>(v)); },
        [](void* v, std::size_t n) {
            auto& list = *static_cast<Container*>(v);
            if constexpr (!Fixed) list.resize(n);
            return std::size(list) == n;
        },
        [](void* v, std::size_t i) -> void* { return &(*static_cast<Container*>(v))[i]; });
}

template <class T>
FieldType MakeFieldType() {
    if constexpr (HasFieldTypeMaker<T>) {
        return FieldTypeMaker<T>::Make();
    } else if constexpr (std::is_same_v<T, bool>) {
        return BoolType();
    } else if constexpr (std::is_integral_v<T>) {
        return MakeIntegerOf<T>(
            static_cast<long long>(std::numeric_limits<T>::min()),
            static_cast<long long>(std::min<unsigned long long>(std::numeric_limits<T>::max(), LLONG_MAX)));
    } else if constexpr (std::is_same_v<T, FP>) {
        return FixedType();
    } else if constexpr (std::is_same_v<T, FPVector2>) {
        return Vector2Type();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return StringType();
    } else if constexpr (std::is_same_v<T, Shape2D>) {
        return ShapeType();
    } else if constexpr (std::is_enum_v<T> && boost::describe::has_describe_enumerators<T>::value) {
        std::vector<std::pair<std::string, long long>> values;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
            [&](auto e) { values.emplace_back(e.name, static_cast<long long>(e.value)); });
        return MakeEnumType(
            TypeName(typeid(T)), std::move(values),
            [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); },
            [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); });
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return MakeIntegerOf<T>(static_cast<long long>(std::numeric_limits<U>::min()),
                                static_cast<long long>(std::numeric_limits<U>::max()));
    } else if constexpr (IsVector<T>::value) {
        return MakeIndexedList<T, false>();
    } else if constexpr (IsArray<T>::value || std::is_array_v<T>) {
        return MakeIndexedList<T, true>();
    } else if constexpr (IsOptional<T>::value) {
        using E = typename T::value_type;
        return MakeOptionalType(
            FieldTypeOf<E>(), [](void* v) -> void* { return &static_cast<T*>(v)->emplace(); },
            [](void* v) { static_cast<T*>(v)->reset(); },
            [](const void* v) -> const void* {
                const T& optional = *static_cast<const T*>(v);
                return optional ? &*optional : nullptr;
            });
    } else if constexpr (IsShared<T>::value) {
        using E = typename T::element_type;
        return MakeOptionalType(
            FieldTypeOf<E>(),
            [](void* v) -> void* {
                auto& shared = *static_cast<T*>(v);
                if (!shared) shared = std::make_shared<E>();
                return shared.get();
            },
            [](void* v) { static_cast<T*>(v)->reset(); },
            [](const void* v) -> const void* { return static_cast<const T*>(v)->get(); });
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
            [](void* v, std::string_view key) -> void* { return &(*static_cast<T*>(v))[std::string(key)]; });
    } else {
        static_assert(boost::describe::has_describe_members<T>::value,
                      "A field type needs a field list (BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS)");
        return MakeRecordType(TypeName(typeid(T)), FieldsOf<T>(), [](void* to, const void* from) {
            if constexpr (std::is_copy_assignable_v<T>) *static_cast<T*>(to) = *static_cast<const T*>(from);
        });
    }
}

} // namespace fields

/// The run-time form of field type T, made on first use.
template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = fields::MakeFieldType<T>();
    return type;
}

/// The field table of record type T, made on first use from its field list; a type without one has none.
template <class T>
const FieldTable& FieldsOf() {
    static const FieldTable table = [] {
        if constexpr (boost::describe::has_describe_members<T>::value) {
            return fields::MakeFieldTable<T>();
        } else {
            return FieldTable{};
        }
    }();
    return table;
}

/// The field at a path of names, list indexes and vector components ("cast", "0", "effect") below `object` of
/// table `fields`: its address and type. Optionals on the way are made; map entries too. Fails through `context`
/// naming the first part that does not resolve.
std::pair<void*, const FieldType*> LocateField(void* object, const FieldTable& fields,
                                               const std::vector<std::string>& path, ReadContext& context);

/// The parts of a dotted path with bracketed indexes: "levels[2].reward" is "levels", "2", "reward". Fails
/// through `context` for an unclosed bracket.
std::vector<std::string> SplitFieldPath(std::string_view path, ReadContext& context);

/// Calls `visit` with the place (relative, "/cast/0/effect") and type of every asset link inside `object` of
/// table `fields`, lists and optionals included.
void VisitLinks(void* object, const FieldTable& fields,
                const std::function<void(const std::string& place, std::optional<std::string>& guid,
                                         const FieldType& type)>& visit);

} // namespace kit
