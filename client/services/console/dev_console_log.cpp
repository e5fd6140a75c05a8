/*
 * Holds lines back until the console is enabled, then writes them to the engine logger in their
 * original order; later lines go straight through. All methods share one state object, reached
 * through Held.
 */
#include "client/services/console/dev_console_log.h"

#include "platform/engine/platform/logger.h"

#include <utility>
#include <vector>

namespace client {

namespace {

struct HeldLines {
    bool enabled = false;
    std::vector<std::pair<kit::LogLevel, std::string>> lines;
};

HeldLines& Held() {
    // Built on first use, so a line logged during another file's static initialisation finds it
    // ready.
    static HeldLines held;
    return held;
}

} // namespace

void DevConsoleLog::Log(const std::string& message) {
    Write(kit::LogLevel::Info, message);
}
void DevConsoleLog::LogWarning(const std::string& message) {
    Write(kit::LogLevel::Warning, message);
}
void DevConsoleLog::LogError(const std::string& message) {
    Write(kit::LogLevel::Error, message);
}

void DevConsoleLog::Write(kit::LogLevel level, const std::string& message) {
    if (Held().enabled) {
        engine::Logger::Write(level, message);
        return;
    }
    Held().lines.emplace_back(level, message);
}

void DevConsoleLog::EnableConsole() {
    Held().enabled = true;
    // The list is moved out first, so a line logged by a logger subscriber during the loop cannot
    // change the vector being walked.
    auto lines = std::exchange(Held().lines, {});
    for (const auto& [level, text] : lines) engine::Logger::Write(level, text);
}

bool DevConsoleLog::ConsoleEnabled() {
    return Held().enabled;
}

void DevConsoleLog::Reset() {
    // Lines still held are dropped unwritten, and the console counts as disabled again.
    Held() = {};
}

} // namespace client
