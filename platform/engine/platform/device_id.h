#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The device's id: 32 random hexadecimal digits made on first use and kept in `file` (owner-only). A file
/// that does not hold such an id is replaced by a new one.
std::string LoadOrCreateDeviceId(const std::filesystem::path& file);

} // namespace engine
