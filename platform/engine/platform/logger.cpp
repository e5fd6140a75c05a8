#include "platform/engine/platform/logger.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <utility>

namespace engine {
namespace {

std::atomic<bool> enabled = true;

spdlog::logger& Output() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = spdlog::stderr_color_mt("skirlane");
        created->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return created;
    }();
    return *logger;
}

} // namespace

void Logger::Write(kit::LogLevel level, std::string_view text) {
    WriteLine(level, text, false);
}

void Logger::WriteLine(kit::LogLevel level, std::string_view text, bool exception) {
    if (!enabled) return;
    switch (level) {
    case kit::LogLevel::Info:
        Output().info("{}", text);
        break;
    case kit::LogLevel::Warning:
        Output().warn("{}", text);
        break;
    case kit::LogLevel::Error:
        Output().error("{}", text);
        break;
    }
    MessageLogged().Raise(LogMessage{level, std::string(text), exception});
}

void Logger::Exception(std::string_view context, std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& exception) {
        WriteLine(kit::LogLevel::Error, std::string(context) + ": " + exception.what(), true);
    } catch (...) {
        WriteLine(kit::LogLevel::Error, std::string(context) + ": unknown error", true);
    }
}

Event<LogMessage>& Logger::MessageLogged() {
    static Event<LogMessage> event;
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
