/*
 * Prints log lines to standard error through spdlog and raises an event for each. Write and
 * Exception both end in WriteLine, which drops the line while logging is off, prints it by level
 * and then raises MessageLogged, with a call stack for errors. RouteKitLog makes Write the sink of
 * the kit's log, so those lines take the same path.
 */
#include "platform/engine/platform/logger.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {
namespace {

std::atomic<bool> enabled = true;

spdlog::logger& Output() {
    // A static local is built once even when several threads arrive together; spdlog throws when a
    // name is registered twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = spdlog::stderr_color_mt("skirlane");
        created->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return created;
    }();
    return *logger;
}

/// The calls that led here, innermost first, from the logger's own down.
std::string CallStack() {
    // Stacks deeper than 32 frames lose their outermost calls.
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    std::string trace;
    bool inLogger = true;
    for (int i = 1; i < count; ++i) {
        void* frame = frames[static_cast<std::size_t>(i)];
        Dl_info info{};
        if (dladdr(frame, &info) == 0) continue;
        const auto address = reinterpret_cast<std::uintptr_t>(frame);
        if (info.dli_sname != nullptr) {
            int status = 0;
            // __cxa_demangle allocates with malloc, hence the release by free. A name that does
            // not demangle is used as it stands.
            const std::unique_ptr<char, decltype(&std::free)> demangled(
                abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
            const std::string_view name = status == 0 && demangled ? demangled.get() : info.dli_sname;
            // The trace starts where the line was written, not inside the logger.
            if (inLogger && name.starts_with("engine::Logger::")) continue;
            // The offset counts from the function's start: a frame at 0x1050 in a function at
            // 0x1000 gives "+0x50".
            trace += fmt::format("{}+{:#x}\n", name, address - reinterpret_cast<std::uintptr_t>(info.dli_saddr));
        } else {
            const std::string_view file = info.dli_fname != nullptr ? info.dli_fname : "?";
            // For a path without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which
            // keeps the whole name.
            trace += fmt::format("{}+{:#x}\n", file.substr(file.find_last_of('/') + 1),
                                 address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
        }
        // The first frame kept ends the skipping, so a Logger function further out still appears.
        inLogger = false;
    }
    return trace;
}

} // namespace

void Logger::Write(kit::LogLevel level, std::string_view text) {
    WriteLine(level, text, false);
}

void Logger::WriteLine(kit::LogLevel level, std::string_view text, bool exception) {
    if (!enabled) return;
    switch (level) {
    case kit::LogLevel::Info:
        // The text is passed as an argument, not as the format, so braces in it are printed
        // unchanged.
        Output().info("{}", text);
        break;
    case kit::LogLevel::Warning:
        Output().warn("{}", text);
        break;
    case kit::LogLevel::Error:
        Output().error("{}", text);
        break;
    }
    MessageLogged().Raise(
        LogMessage{level, std::string(text), exception, level == kit::LogLevel::Error ? CallStack() : std::string()});
}

void Logger::Exception(std::string_view context, std::exception_ptr error) {
    // Rethrowing is the way to reach what an exception_ptr holds, so the pointer must not be null.
    // Whatever does not derive from std::exception has no message to show.
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& exception) {
        WriteLine(kit::LogLevel::Error, std::string(context) + ": " + exception.what(), true);
    } catch (...) {
        WriteLine(kit::LogLevel::Error, std::string(context) + ": unknown error", true);
    }
}

kit::HandlerList<LogMessage>& Logger::MessageLogged() {
    static kit::HandlerList<LogMessage> event;
    return event;
}

void Logger::SetEnabled(bool on) {
    enabled = on;
}

bool Logger::Enabled() {
    return enabled;
}

void Logger::RouteKitLog() {
    kit::Log::SetProcessSink([](kit::LogLevel level, std::string_view text) { Write(level, text); });
}

} // namespace engine
