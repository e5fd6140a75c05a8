#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// Replaces `file` with `contents` so that readers see either the old or the new file, never a mix: the
/// text goes to a temporary file beside it, is flushed to disk and renamed over the old one. The file gets
/// `mode` (owner read and write by default). Throws `std::runtime_error` and leaves the old file on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, unsigned mode = 0600);

} // namespace engine
