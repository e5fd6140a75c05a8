#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

/// The folder below the content folder that holds the progression files, and the baked file they become.
inline constexpr const char* CatalogueFolder = "meta";
inline constexpr const char* BakedCatalogueFile = "catalogue.json";

struct BakeOptions {
    std::filesystem::path contentDir; ///< The authored content/ folder.
    std::filesystem::path outDir;     ///< The baked folder, <build>/content.
    bool sounds = true;               ///< Synthesise the sounds and music too.
    bool copyFiles = true;            ///< Copy the files that programs read as they are (templates, icons).
};

struct BakeReport {
    std::size_t assets = 0;            ///< Assets written, those of the maps included.
    std::size_t maps = 0;              ///< Map files baked.
    std::vector<std::string> warnings; ///< Faults that do not stop a match (a view without a template).
    /// Faults of content that still bakes, each with file, line and place; the bake as a whole fails with them.
    std::vector<std::string> errors;
    std::vector<std::string> notes; ///< What each map baker baked.
};

/// Bakes the content folder: every YAML file that holds `assets:` and every map file under maps/ becomes part of
/// `outDir`/assets.json, after the fields, the links between assets and the simulation's own checks have passed
/// and the authoring hooks have run. The same content always gives the same bytes, and unchanged files are left
/// alone. The progression files in `CatalogueFolder` are baked into `outDir`/`BakedCatalogueFile` (throws
/// CatalogueError for bad progression). Throws BakeError (file, line, place, reason) for bad content and
/// std::runtime_error when a file cannot be read or written.
BakeReport BakeContent(const BakeOptions& options);

} // namespace bake
