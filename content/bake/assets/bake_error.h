#pragma once

#include <stdexcept>
#include <string>

namespace bake {

/// Content that cannot be baked: the file, the 1-based line (0 for the whole file), the place inside the file
/// (a path of keys and list indexes such as "/assets/3/max") and the reason.
class BakeError : public std::runtime_error {
public:
    BakeError(std::string file, int line, std::string place, std::string reason);

    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] int Line() const { return line_; }
    [[nodiscard]] const std::string& Place() const { return place_; }
    [[nodiscard]] const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    std::string place_;
    std::string reason_;
};

} // namespace bake
