#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Registers every controller file (`*.json`, a `Controller` record) below `content / folder` with
/// `AnimatorControllers`, each named by its path below `folder` without the extension ("hero",
/// "effects/spin"), so that templates can name them in an `Animator`'s `controller`. Gives the names in
/// sorted order. A missing folder registers nothing; a file that is not a controller is a `kit::FieldError` naming
/// it relative to `content`.
std::vector<std::string> AddControllerFiles(const std::filesystem::path& content, std::string_view folder);

} // namespace engine
