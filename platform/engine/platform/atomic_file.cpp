/*
 * Writes a temporary file beside the target and renames it into place as the last step. Failures
 * after its creation remove it and throw through Fail, which takes the reason from errno.
 */
#include "platform/engine/platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* what) {
    throw std::runtime_error("Cannot write " + file.string() + ": " + what + ": " + std::strerror(errno));
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, unsigned mode) {
    std::string temporary = file.string() + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) Fail(file, "temporary file");
    auto discard = [&](const char* what) {
        // close and unlink may change errno, which Fail still has to report.
        const int saved = errno;
        close(descriptor);
        unlink(temporary.c_str());
        errno = saved;
        Fail(file, what);
    };
    if (fchmod(descriptor, static_cast<mode_t>(mode)) != 0) discard("mode");
    // write may take fewer bytes than asked for, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
    for (std::size_t written = 0; written < contents.size();) {
        const ssize_t count = write(descriptor, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) discard("write");
        written += static_cast<std::size_t>(count);
    }
    // Without the flush, a power loss after the rename could leave the new name on incomplete
    // data.
    if (fsync(descriptor) != 0) discard("flush");
    if (close(descriptor) != 0) {
        unlink(temporary.c_str());
        Fail(file, "close");
    }
    if (rename(temporary.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        unlink(temporary.c_str());
        errno = saved;
        Fail(file, "rename");
    }
}

} // namespace engine
