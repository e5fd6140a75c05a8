#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A fault in authored data, naming the file and the place in it (a JSON pointer such as
/// "/children/0/components/1/fields/target").
class DataError : public std::runtime_error {
public:
    DataError(std::string_view file, std::string_view place, std::string_view message)
        : std::runtime_error(std::string(file) + ": " + (place.empty() ? std::string("/") : std::string(place)) + ": " +
                             std::string(message)),
          file_(file), place_(place) {}

    const std::string& File() const { return file_; }
    const std::string& Place() const { return place_; }

private:
    std::string file_;
    std::string place_;
};

} // namespace engine
