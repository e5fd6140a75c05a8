#pragma once

#include <stdexcept>
#include <string>

namespace bake {

/// A sound or music recipe that cannot be baked: names the file, the place in it (1-based line and column,
/// 0 when the place is the whole file) and the reason, so that the author can go straight to the fault.
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string file, int line, int column, std::string reason);

    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    int Column() const { return column_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    int column_;
    std::string reason_;
};

} // namespace bake
