/*
 * Turns a type's mangled name into a readable one with the Itanium ABI demangler and falls back to
 * the raw name when demangling fails.
 */
#include "platform/kit/type_name.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace kit {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The last "::" could lie inside the arguments, so cutting there would leave a fragment.
    if (name.find('<') != std::string::npos) return name;
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace kit
