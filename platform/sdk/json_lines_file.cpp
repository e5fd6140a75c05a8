/*
 * Keeps a size-bounded log of JSON lines behind one file descriptor. The constructor makes the
 * folder and calls `Open`, which measures the file and lets `CutTornTail` drop an unfinished last
 * line. `Append` builds its line before taking the lock, then rotates if needed and writes while
 * holding it. `size_` follows the file's length and decides both when to rotate and where to cut
 * back after a short write.
 */
#include "platform/sdk/json_lines_file.h"

#include "platform/kit/atomic_file.h"
#include "platform/kit/utf8.h"

#include <boost/json/serialize.hpp>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sdk {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {
    if (path_.has_parent_path()) kit::EnsureFolder(path_.parent_path());
    Open();
}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path JsonLinesFile::RotatedPath() const {
    std::filesystem::path rotated = path_;
    rotated += ".1";
    return rotated;
}

void JsonLinesFile::Open() {
    // O_APPEND puts each write at the current end of the file, O_NOFOLLOW refuses a symbolic link
    // as the last part of the path, and the mode counts only when the file is created.
    fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) ThrowErrno("cannot open " + path_.string());
    struct stat status{};
    if (::fstat(fd_, &status) != 0) ThrowErrno("cannot inspect " + path_.string());
    size_ = static_cast<std::uintmax_t>(status.st_size);
    CutTornTail();
}

void JsonLinesFile::CutTornTail() {
    // Walk back from the end to the last line feed; whatever follows it is a record that never finished.
    std::uintmax_t end = size_;
    char buffer[4096];
    while (end > 0) {
        const std::uintmax_t chunk = end < sizeof buffer ? end : sizeof buffer;
        const auto offset = static_cast<off_t>(end - chunk);
        const ssize_t got = ::pread(fd_, buffer, chunk, offset);
        if (got != static_cast<ssize_t>(chunk)) ThrowErrno("cannot read " + path_.string());
        std::uintmax_t i = chunk;
        while (i > 0 && buffer[i - 1] != '\n') --i;
        // `i` is one past the last line feed in the chunk. For 5000 bytes the first chunk starts
        // at 904; a last line feed at file position 4899 gives i = 3996 and end = 5000 - 4096 +
        // 3996 = 4900.
        if (i > 0) {
            end = end - chunk + i;
            break;
        }
        end -= chunk;
    }
    if (end == size_) return;
    if (::ftruncate(fd_, static_cast<off_t>(end)) != 0) ThrowErrno("cannot repair " + path_.string());
    size_ = end;
}

void JsonLinesFile::Rotate() {
    // Renaming comes before closing: if it fails, the descriptor is still open and the log can go
    // on with the old file.
    if (::rename(path_.c_str(), RotatedPath().c_str()) != 0) ThrowErrno("cannot rotate " + path_.string());
    ::close(fd_);
    fd_ = -1;
    Open();
}

void JsonLinesFile::Append(const boost::json::value& record) {
    // JSON's structure is ASCII, so repairing the whole line repairs just the texts inside it.
    std::string line = kit::RepairUtf8(boost::json::serialize(record));
    line += '\n';
    if (line.size() > maxBytes_)
        throw std::length_error("a record of " + std::to_string(line.size()) + " bytes does not fit " + path_.string());
    std::scoped_lock lock(mutex_);
    // A line may fill the file exactly: with a bound of 100 and 90 bytes present, 10 more still
    // fit, while 11 cause a rotation.
    if (size_ > 0 && size_ + line.size() > maxBytes_) Rotate();
    for (;;) {
        const ssize_t written = ::write(fd_, line.data(), line.size());
        if (written == static_cast<ssize_t>(line.size())) break;
        if (written < 0 && errno == EINTR) continue;
        // A short write sets no errno, so it is reported as a full disk.
        const int error = written < 0 ? errno : ENOSPC;
        // A short write would leave a torn line between whole ones: take it back.
        if (written > 0) static_cast<void>(::ftruncate(fd_, static_cast<off_t>(size_)));
        throw std::system_error(error, std::generic_category(), "cannot append to " + path_.string());
    }
    size_ += line.size();
}

void JsonLinesFile::Sync() {
    std::scoped_lock lock(mutex_);
    if (::fsync(fd_) != 0) ThrowErrno("cannot sync " + path_.string());
}

} // namespace sdk
