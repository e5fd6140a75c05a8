#pragma once

#include "platform/kit/bit_stream.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// A state record's field list is its `BOOST_DESCRIBE_STRUCT`, naming the written members in the order they are
/// written (padding is left out). The record is then written and read by `SerializeField`, which serves every
/// member by its type:
/// - the stream's own values (flags, integers, FP, FP vectors, nullable FP) as the stream writes them;
/// - enumerations as their 32-bit value;
/// - arrays element by element;
/// - types with a `static void Serialize(T*, kit::BitStream&)` (references, slots, records written by hand)
///   through it;
/// - records and unions with a field list, member by member in list order.
namespace sim {

template <class T>
concept HasFieldList = boost::describe::has_describe_members<T>::value;

template <class T>
concept SerializesItself = requires(T* value, kit::BitStream& stream) { T::Serialize(value, stream); };

template <class T>
concept StreamValue = requires(T& value, kit::BitStream& stream) { stream.Serialize(value); };

template <class T>
using FieldListOf = boost::describe::describe_members<T, boost::describe::mod_public>;

/// The bytes of the members that a field list names: the record's size less its padding. A struct may leave out
/// only the padding that rounds it to four bytes, so a member forgotten in the list fails to build; a union's
/// largest listed member fills it.
template <class T>
consteval bool FieldListCoversRecord() {
    std::size_t sum = 0;
    std::size_t largest = 0;
    boost::mp11::mp_for_each<FieldListOf<T>>([&](auto member) {
        const std::size_t size = sizeof(std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>);
        sum += size;
        if (size > largest) largest = size;
    });
    if constexpr (std::is_union_v<T>)
        return largest == sizeof(T);
    else
        return sum <= sizeof(T) && sizeof(T) - sum < 4;
}

template <class T>
void SerializeField(kit::BitStream& stream, T& value) {
    if constexpr (std::is_array_v<T>) {
        for (auto& element : value) SerializeField(stream, element);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(std::int32_t), "enumerations are written as 32-bit values");
        auto raw = static_cast<std::int32_t>(value);
        stream.Serialize(raw);
        value = static_cast<T>(raw);
    } else if constexpr (StreamValue<T>) {
        stream.Serialize(value);
    } else if constexpr (SerializesItself<T>) {
        T::Serialize(&value, stream);
    } else {
        static_assert(HasFieldList<T>, "a state record needs a field list (BOOST_DESCRIBE_STRUCT)");
        static_assert(FieldListCoversRecord<T>(), "the field list leaves out a member of the record");
        boost::mp11::mp_for_each<FieldListOf<T>>([&](auto member) { SerializeField(stream, value.*member.pointer); });
    }
}

} // namespace sim
