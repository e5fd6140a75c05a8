#include "platform/engine/platform/resources.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

std::filesystem::path Resources::DefaultFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "resources";
    return program.parent_path().parent_path() / "resources";
}

std::string Resources::LoadText(std::string_view name) const {
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        throw std::invalid_argument("Not a resource name: " + std::string(name));
    std::ifstream stream(folder_ / (std::string(name) + ".txt"), std::ios::binary);
    if (!stream) throw std::runtime_error("No text resource \"" + std::string(name) + "\" in " + folder_.string());
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace engine
