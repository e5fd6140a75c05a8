#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kit {

/// Replaces `path` with `content` so that a reader, or the next run after a crash, sees either the old file
/// or the new one whole: the text goes to a temporary file beside it, is synced, and is renamed over the old
/// one. The file gets the permission bits `mode` whatever the process's umask, owner read and write unless
/// asked otherwise. Throws std::system_error and leaves the old file in place on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t mode = 0600);

/// The content of the regular file `path`, or none when it does not exist. Refuses symbolic links and files
/// larger than `maxBytes` with std::runtime_error; other failures throw std::system_error.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes = 1u << 20);

/// Creates `folder` and its parents when missing; throws std::system_error.
void EnsureFolder(const std::filesystem::path& folder);

} // namespace kit
