#pragma once

#include <stdexcept>
#include <string>

namespace sim {

/// Content that cannot be read: the file, the place inside it (a path such as "/assets/3/max") and why.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string place, std::string reason)
        : std::runtime_error(file + ": " + (place.empty() ? std::string("/") : place) + ": " + reason),
          file_(std::move(file)), place_(std::move(place)), reason_(std::move(reason)) {}

    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const std::string& Place() const { return place_; }
    [[nodiscard]] const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    std::string place_;
    std::string reason_;
};

} // namespace sim
