/*
 * Filters engine log messages and passes them to the analytics sink. OnEnable subscribes to the
 * logger; each main-thread message gets its severity from FromMessage and goes to SendLog, which
 * checks the re-entry flag, the severity switches and the backend before it builds an event.
 * OnDisable ends the subscription.
 */
#include "client/services/analytics/log_to_player_events.h"

#include "client/services/analytics/utf8_prefix.h"
#include "platform/engine/platform/logger.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace client {

bool LogToPlayerEvents::ShouldSend(Severity severity) const {
    switch (severity) {
    case Severity::Exception:
        return logExceptions;
    case Severity::Error:
        return logErrors;
    case Severity::Warning:
        return logWarnings;
    case Severity::Assert:
        return logAsserts;
    case Severity::Log:
        return logInfo;
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    throw std::invalid_argument("Unhandled log type " + std::to_string(static_cast<int>(severity)));
}

void LogToPlayerEvents::SendLog(const std::string& text, const std::string& stackTrace, Severity severity) {
    // The flag is tested first, so a line logged from inside the sink returns here before anything
    // else runs.
    if (sending_ || !ShouldSend(severity) || !backendReady()) return;
    sending_ = true;
    try {
        PlayerEventProperties properties;
        properties.AddProperty("string", text);
        // The limit is raised to 0 before the cast: a negative one would turn into a huge unsigned
        // number and let the whole trace through.
        properties.AddProperty("stackTrace",
                               Utf8Prefix(stackTrace, static_cast<std::size_t>(std::max(maxStackTraceLength, 0))));
        send(std::string("Log") + Name(severity), properties);
    } catch (...) {
        // Without this reset one throwing sink would leave the flag set and block every later
        // line.
        sending_ = false;
        throw;
    }
    sending_ = false;
}

LogToPlayerEvents::Severity LogToPlayerEvents::FromMessage(const engine::LogMessage& message) {
    // The exception mark wins over the level, so logExceptions governs such a line, not logErrors.
    if (message.exception) return Severity::Exception;
    switch (message.level) {
    case kit::LogLevel::Info:
        return Severity::Log;
    case kit::LogLevel::Warning:
        return Severity::Warning;
    case kit::LogLevel::Error:
        return Severity::Error;
    }
    return Severity::Error;
}

const char* LogToPlayerEvents::Name(Severity severity) {
    switch (severity) {
    case Severity::Error:
        return "Error";
    case Severity::Assert:
        return "Assert";
    case Severity::Warning:
        return "Warning";
    case Severity::Log:
        return "Log";
    case Severity::Exception:
        return "Exception";
    }
    throw std::invalid_argument("Unhandled log type " + std::to_string(static_cast<int>(severity)));
}

void LogToPlayerEvents::OnEnable() {
    // The thread id is captured at this point, so OnEnable has to run on the main thread for its
    // lines to pass.
    subscription_ = engine::Logger::MessageLogged().Subscribe(
        [this, mainThread = std::this_thread::get_id()](const engine::LogMessage& message) {
            // Lines of worker threads are not forwarded: the hub lives on the main thread.
            if (std::this_thread::get_id() != mainThread) return;
            SendLog(message.text, message.stackTrace, FromMessage(message));
        });
}

void LogToPlayerEvents::OnDisable() {
    subscription_.Reset();
}

} // namespace client
