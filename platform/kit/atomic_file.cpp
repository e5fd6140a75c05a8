/*
 * Replaces, reads and prepares files through POSIX calls. A write fills a temporary file in the
 * target's folder, sets its mode, syncs it and only then renames it over the target; a failure in
 * those steps removes the temporary file. A read inspects the opened descriptor, not the path, so
 * the checks concern the very file whose bytes are read.
 */
#include "platform/kit/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kit {
namespace {

// Takes the code from errno, so no other system call may come between the failure and this one.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Owns one descriptor and closes it on every way out, exceptions included. A negative number from
// a failed open is kept for the caller to test and is not closed. Copying is barred because two
// owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int Get() const { return fd_; }

private:
    int fd_;
};

void WriteAll(int fd, std::string_view content, const std::string& what) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(what);
        }
        // A write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers
        // the last 6.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    // The rename is an entry in the folder, so the folder needs its own sync to make it last
    // through a crash. A failure here is not reported; the new file is already in place.
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t mode) {
    // A bare file name has no parent and means the current folder. Staying in the target's folder
    // keeps the rename within one file system, which it needs to work as a single step.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // The call overwrites the six X's in place, so from here on the string holds the real name
    // that the rename and the unlink use.
    const FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0) ThrowErrno("cannot create a file beside " + path.string());
    try {
        if (::fchmod(fd.Get(), mode) != 0) ThrowErrno("cannot set the mode of " + temporary);
        WriteAll(fd.Get(), content, "cannot write " + temporary);
        // Must come before the rename, or a crash could leave the new name on a file whose content
        // never reached the disk.
        if (::fsync(fd.Get()) != 0) ThrowErrno("cannot sync " + temporary);
        if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowErrno("cannot replace " + path.string());
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(folder);
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP) throw std::runtime_error(path.string() + " is a symbolic link");
        ThrowErrno("cannot open " + path.string());
    }
    struct stat status{};
    if (::fstat(fd.Get(), &status) != 0) ThrowErrno("cannot inspect " + path.string());
    if (!S_ISREG(status.st_mode)) throw std::runtime_error(path.string() + " is not a regular file");
    if (static_cast<std::size_t>(status.st_size) > maxBytes)
        throw std::runtime_error(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot read " + path.string());
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // Checked again while reading, because the file can grow after its size was taken.
        if (content.size() > maxBytes)
            throw std::runtime_error(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    return content;
}

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists is no error here, so repeated calls do no harm.
    std::filesystem::create_directories(folder, error);
    if (error) throw std::system_error(error, "cannot create " + folder.string());
}

} // namespace kit
