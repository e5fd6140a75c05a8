/*
 * Passes log lines on at once or holds them, depending on one process-wide switch. The three level
 * methods go through Write, which binds the level into a function that writes to the engine log;
 * LogWhenDevConsoleEnabled then calls that function or stores it with its text.
 */
#include "client/foundation/dev_console_log.h"

#include "platform/engine/platform/logger.h"

#include <utility>
#include <vector>

namespace client {

namespace {

struct HeldLines {
    bool enabled = false;
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> lines;
};

HeldLines& Held() {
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

void DevConsoleLog::Write(kit::LogLevel level, std::string message) {
    LogWhenDevConsoleEnabled(std::move(message),
                             [level](const std::string& line) { engine::Logger::Write(level, line); });
}

void DevConsoleLog::LogWhenDevConsoleEnabled(std::string message, std::function<void(const std::string&)> func) {
    if (!func) return;
    if (Held().enabled) {
        func(message);
        return;
    }
    Held().lines.emplace_back(std::move(message), std::move(func));
}

void DevConsoleLog::EnableConsole() {
    Held().enabled = true;
    // The list is moved out and the switch is already on, so a function that logs while being
    // replayed has its line run immediately instead of growing the list under the loop.
    auto lines = std::exchange(Held().lines, {});
    for (const auto& [text, func] : lines) func(text);
}

bool DevConsoleLog::ConsoleEnabled() {
    return Held().enabled;
}

void DevConsoleLog::Reset() {
    Held() = {};
}

} // namespace client
