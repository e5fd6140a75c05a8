#pragma once

#include <filesystem>
#include <vector>

namespace bake {

/// Bakes every recipe in `contentDir`/sounds (mono effects) and `contentDir`/music (stereo loops) into a WAV file
/// of the same name in `outDir`/sounds and `outDir`/music, in name order, and returns the files. A file whose bytes
/// are unchanged is left alone, so that its time stays put; a WAV file whose recipe is gone is removed. Throws
/// RecipeError for bad content and
/// std::runtime_error when a file cannot be read or written.
std::vector<std::filesystem::path> BakeSounds(const std::filesystem::path& contentDir,
                                              const std::filesystem::path& outDir);

} // namespace bake
