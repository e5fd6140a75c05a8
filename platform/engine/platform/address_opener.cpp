/*
 * Checks an address against three schemes and has a grandchild process run xdg-open on it. Open
 * asks IsOpenableAddress before it forks; EscapeUrl stands apart and prepares text for callers
 * that build addresses.
 */
#include "platform/engine/platform/address_opener.h"

#include "platform/engine/platform/logger.h"
#include "platform/kit/ascii_case.h"

#include <cctype>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

bool IsOpenableAddress(std::string_view address) {
    auto startsWith = [&](std::string_view prefix) {
        return address.size() > prefix.size() && kit::AsciiLowercase(address.substr(0, prefix.size())) == prefix;
    };
    if (!startsWith("http://") && !startsWith("https://") && !startsWith("mailto:")) return false;
    // The cast lets UTF-8 bytes of 0x80 and above pass; as a signed char they would be negative
    // and count as below the blank.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

std::string EscapeUrl(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            escaped += '%';
            // The high four bits pick the first digit and the low four the second: "/" is 0x2F and
            // becomes "%2F".
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0xF];
        }
    }
    return escaped;
}

bool DesktopAddressOpener::Open(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Logger::Warn("Refused to open an address that is not http, https or mailto");
        return false;
    }
    // execvp needs terminated text, which a string_view does not promise.
    const std::string argument(address);
    // The child forks again and leaves at once, so the opener never becomes a zombie of ours.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(argument.c_str()), nullptr};
            execvp("xdg-open", argv);
            // Reached when execvp fails; _exit skips the exit handlers and the stdio buffers
            // inherited from the parent.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // This is the first child's status, so true means that the address was handed on, not that a
    // program opened it.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace engine
