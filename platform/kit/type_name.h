#pragma once

#include <string>
#include <typeinfo>

namespace kit {

/// The readable name of a C++ type, for log lines and error texts: "Health", "Deathmatch". Names without template
/// arguments lose their namespaces; a template's name is kept whole ("std::vector<int, ...>").
[[nodiscard]] std::string TypeName(const std::type_info& type);

} // namespace kit
