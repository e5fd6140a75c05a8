#pragma once

#include <stdexcept>
#include <string>

namespace sim {

/// A null entity, asset or object reached where one is required.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A reference or asset of one kind used as another.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An argument outside its allowed range; the message names the parameter.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeError(const std::string& parameter)
        : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + parameter +
                            "')") {}
};

/// Throws ArgumentOutOfRangeError naming `parameter` unless 0 <= index < size.
inline void CheckArgumentRange(int index, int size, const char* parameter) {
    if (index < 0 || index >= size) throw ArgumentOutOfRangeError(parameter);
}

/// Throws std::out_of_range unless 0 <= index < size (compared as unsigned, as the slot accessors do).
inline void CheckIndex(int index, int size) {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(size))
        throw std::out_of_range("Index was outside the bounds of the array.");
}

} // namespace sim
