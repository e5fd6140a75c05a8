#pragma once

#include "content/bake/assets/bake_error.h"

#include <boost/json.hpp>

#include <map>
#include <string>
#include <string_view>

namespace bake {

/// One authored YAML file as JSON, with the line of every place, so that a fault found later in the JSON can be
/// reported where the author wrote it. Scalars become JSON text exactly as written (the simulation's readers parse
/// them without floating point); a null becomes JSON null.
class AuthoredDocument {
public:
    /// Parses `text`; throws BakeError for YAML that does not parse, a repeated key or a key that is not text.
    AuthoredDocument(std::string file, std::string_view text);
    /// Reads and parses the file; throws BakeError when it cannot be read.
    static AuthoredDocument Load(const std::string& file);

    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const boost::json::value& Root() const { return root_; }
    /// The 1-based line of `place` ("/assets/3/max"), or of its nearest enclosing place; 0 when unknown.
    [[nodiscard]] int LineOf(std::string_view place) const;
    /// A BakeError at `place`.
    [[noreturn]] void Fail(std::string_view place, std::string_view reason) const;

    /// The value as client data: plain scalars that read as a boolean or a number become one, quoted ones stay
    /// text.
    [[nodiscard]] boost::json::value ClientValue(std::string_view place) const;

private:
    std::string file_;
    boost::json::value root_;
    std::map<std::string, int, std::less<>> lines_;
    /// Places of plain (unquoted) scalars, which client data may read as numbers or booleans.
    std::map<std::string, bool, std::less<>> plain_;
    boost::json::value ClientValue(const boost::json::value& value, std::string& place) const;
    friend struct DocumentBuilder;
};

} // namespace bake
