#pragma once

#include "platform/kit/fp.h"
#include "platform/kit/fp_vector2.h"
#include "platform/kit/physics/body.h"
#include "sim/content/content_error.h"
#include "sim/state/asset_ref.h"

#include <boost/describe.hpp>
#include <boost/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// The run-time field tables of the simulation's assets, made once per C++ type from its field list, so that the
/// loader, the bake and the client's overrides read and write every asset through one non-template path.
///
/// Two forms of the same fields: authored (what the bake reads from YAML: every scalar is text, fixed-point values
/// are exact decimals) and baked (what programs load: booleans and integers are JSON values, fixed-point values
/// are their raw 64-bit integers, so no floating point is ever involved).
namespace sim {

enum class ContentForm { Authored, Baked };

/// Where a reading is and how it resolves the asset ids inside shapes.
class ReadContext {
public:
    /// A reading of `file` that starts at `place` ("" for the top, else "/assets/3").
    ReadContext(std::string file, ContentForm form, std::string place = {})
        : file_(std::move(file)), place_(std::move(place)), form_(form) {}

    [[nodiscard]] ContentForm Form() const { return form_; }
    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const std::string& Place() const { return place_; }
    [[noreturn]] void Fail(std::string_view reason) const { throw ContentError(file_, place_, std::string(reason)); }

    /// The id of the polygon asset with this GUID; fails when there is none. Unset: every GUID fails.
    std::function<std::int32_t(std::string_view guid)> polygonId;

    /// Enters `/segment` below the current place while the guard lives.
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

private:
    std::string file_;
    std::string place_;
    ContentForm form_;
};

/// How a writing names the polygon assets inside shapes.
struct WriteContext {
    /// The GUID of the polygon asset with this id, or empty.
    std::function<std::string(std::int32_t id)> polygonGuid;
};

enum class FieldKind { Bool, Integer, Fixed, Vector2, String, Enum, Link, List, Record, Optional, Shape };

class FieldTable;

/// The run-time form of one field type.
struct FieldType {
    std::string name;
    FieldKind kind = FieldKind::Record;
    std::function<boost::json::value(const void* value, const WriteContext& context)> write;
    std::function<void(void* value, const boost::json::value& json, ReadContext& context)> read;
    const FieldTable* fields = nullptr;                          ///< The members of a record.
    const FieldType* element = nullptr;                          ///< The entries of a list, the value of an optional.
    std::function<std::size_t(const void* list)> size;           ///< Entries of a list.
    std::function<void*(void* list, std::size_t index)> at;      ///< A list entry; index below `size`.
    std::function<void*(void* optional)> emplace;                ///< The optional's value, made when absent.
    std::function<void*(void* optional)> get;                    ///< The optional's value, or null.
    std::function<std::optional<std::string>*(void* link)> guid; ///< The GUID a link holds.
    std::function<bool(const kit::Asset& asset)> accepts;        ///< Whether a link may name this asset.
    std::vector<std::string> enumerators;                        ///< Names of an enumeration, in declaration order.
};

/// One named field of a record: its name in content (a trailing underscore dropped) and where it lives.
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
    [[nodiscard]] boost::json::object Write(const void* object, const WriteContext& context) const;
};

template <class T>
const FieldType& FieldTypeOf();
template <class T>
const FieldTable& FieldsOf();

namespace content_detail {

const FieldType& BoolType();
const FieldType& FixedType();
const FieldType& Vector2Type();
const FieldType& StringType();
FieldType MakeLinkType(std::function<std::optional<std::string>*(void*)> guid,
                       std::function<bool(const kit::Asset&)> accepts);
const FieldType& ShapeType();
FieldType MakeIntegerType(std::string name, std::function<long long(const void*)> get,
                          std::function<void(void*, long long)> set, long long min, long long max);
FieldType MakeEnumType(std::string name, std::vector<std::pair<std::string, long long>> values,
                       std::function<long long(const void*)> get, std::function<void(void*, long long)> set);
FieldType MakeListType(const FieldType& element, std::function<std::size_t(const void*)> size,
                       std::function<bool(void*, std::size_t)> resize, std::function<void*(void*, std::size_t)> at);
FieldType MakeOptionalType(const FieldType& element, std::function<void*(void*)> emplace,
                           std::function<void(void*)> reset, std::function<const void*(const void*)> get,
                           bool nullWhenEmpty);
FieldType MakeRecordType(std::string name, const FieldTable& fields);
std::string ContentName(std::string_view memberName);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsLink : std::false_type {};
template <class X>
struct IsLink<Link<X>> : std::true_type {};

template <class T>
FieldTable MakeFieldTable() {
    FieldTable table;
    using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto member) {
        using Member = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
        table.fields.push_back(
            Field{ContentName(member.name), &FieldTypeOf<Member>(), [pointer = member.pointer](void* object) {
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
            "integer", [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); },
            [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); },
            static_cast<long long>(std::numeric_limits<T>::min()),
            static_cast<long long>(std::min<unsigned long long>(std::numeric_limits<T>::max(), LLONG_MAX)));
    } else if constexpr (std::is_same_v<T, kit::FP>) {
        return FixedType();
    } else if constexpr (std::is_same_v<T, kit::FPVector2>) {
        return Vector2Type();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return StringType();
    } else if constexpr (std::is_same_v<T, kit::Shape2D>) {
        return ShapeType();
    } else if constexpr (IsLink<T>::value) {
        using Target = std::remove_cvref_t<decltype(*std::declval<T>().Instance())>;
        return MakeLinkType([](void* v) { return &static_cast<T*>(v)->Guid; },
                            [](const kit::Asset& asset) { return dynamic_cast<const Target*>(&asset) != nullptr; });
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(boost::describe::has_describe_enumerators<T>::value,
                      "An enumeration in an asset needs a field list (BOOST_DESCRIBE_ENUM)");
        std::vector<std::pair<std::string, long long>> values;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
            [&](auto e) { values.emplace_back(e.name, static_cast<long long>(e.value)); });
        return MakeEnumType(
            "enumeration", std::move(values),
            [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); },
            [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); });
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        return MakeListType(
            FieldTypeOf<E>(), [](const void* v) { return static_cast<const T*>(v)->size(); },
            [](void* v, std::size_t n) {
                static_cast<T*>(v)->resize(n);
                return true;
            },
            [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; });
    } else if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        constexpr std::size_t count = std::extent_v<T>;
        return MakeListType(
            FieldTypeOf<E>(), [](const void*) { return count; }, [](void*, std::size_t n) { return n == count; },
            [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; });
    } else if constexpr (IsOptional<T>::value) {
        using E = typename T::value_type;
        return MakeOptionalType(
            FieldTypeOf<E>(), [](void* v) -> void* { return &static_cast<T*>(v)->emplace(); },
            [](void* v) { static_cast<T*>(v)->reset(); },
            [](const void* v) -> const void* {
                const T& optional = *static_cast<const T*>(v);
                return optional ? &*optional : nullptr;
            },
            true);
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
            [](const void* v) -> const void* { return static_cast<const T*>(v)->get(); }, true);
    } else {
        static_assert(boost::describe::has_describe_members<T>::value,
                      "A record in an asset needs a field list (BOOST_DESCRIBE_STRUCT)");
        return MakeRecordType("record", FieldsOf<T>());
    }
}

} // namespace content_detail

/// The run-time form of field type T, made on first use.
template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = content_detail::MakeFieldType<T>();
    return type;
}

/// The field table of record type T, made on first use from its field list.
template <class T>
const FieldTable& FieldsOf() {
    static const FieldTable table = [] {
        if constexpr (boost::describe::has_describe_members<T>::value) {
            return content_detail::MakeFieldTable<T>();
        } else {
            return FieldTable{};
        }
    }();
    return table;
}

/// Calls `visit` with the place (relative, "/cast/0/effect") and type of every link inside `object` of table
/// `fields`, lists and optionals included.
void VisitLinks(void* object, const FieldTable& fields,
                const std::function<void(const std::string& place, std::optional<std::string>& guid,
                                         const FieldType& type)>& visit);

/// The field at a path of names and list indexes ("cast", "0", "effect") below `object` of table `fields`: its
/// address and type. Fails through `context` naming the first part that does not resolve.
std::pair<void*, const FieldType*> LocateField(void* object, const FieldTable& fields,
                                               const std::vector<std::string>& path, ReadContext& context);

} // namespace sim
