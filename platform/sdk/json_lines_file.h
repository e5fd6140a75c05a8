#pragma once

#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>

namespace sdk {

/// An append-only log of JSON records, one per line, that stays small and stays readable.
///
/// Each record is serialised whole and written with one append, so a crash of the process never leaves half a
/// line; a torn tail left by a machine crash is cut off when the file is opened again. When a record would take
/// the file over `maxBytes`, the file is renamed to the same name with ".1" appended (replacing the previous
/// one) and a new file is started, so the two files together hold at most about twice the bound.
class JsonLinesFile {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 4u << 20;

    /// Opens or creates `path` (and its folder) for appending; throws std::system_error.
    explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes = DefaultMaxBytes);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Appends `record` as one line; safe from any thread. Texts that are not valid UTF-8 are repaired. Throws
    /// std::length_error for a record longer than the bound and std::system_error when the write fails.
    void Append(const boost::json::value& record);
    /// Forces the written lines to the disk.
    void Sync();

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    /// The file that the previous rotation left.
    [[nodiscard]] std::filesystem::path RotatedPath() const;

private:
    void Open();
    void CutTornTail();
    void Rotate();

    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    std::mutex mutex_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
};

} // namespace sdk
