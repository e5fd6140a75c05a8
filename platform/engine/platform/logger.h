#pragma once

#include "platform/kit/events/handler_list.h"
#include "platform/kit/log.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

struct LogMessage {
    kit::LogLevel level;
    std::string text;
    bool exception = false; ///< The line reports a raised error (`Logger::Exception`).
    /// For an error line, the calls that wrote it, innermost first and from the writer on, one
    /// "function+0xoffset" or "program+0xoffset" a line; empty for other lines. A program names its own functions
    /// when it exports its symbols (the game does); `addr2line -e program 0xoffset` names the others.
    std::string stackTrace;
};

/// The engine's log: lines go to standard error and to the message event, on the thread that writes them.
/// While switched off, lines are dropped altogether. The kit's log is routed here once a world exists.
class Logger {
public:
    static void Info(std::string_view text) { Write(kit::LogLevel::Info, text); }
    static void Warn(std::string_view text) { Write(kit::LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(kit::LogLevel::Error, text); }
    static void Write(kit::LogLevel level, std::string_view text);
    /// Logs the error held by `error` as "<context>: <message>", at error level and marked as an exception.
    static void Exception(std::string_view context, std::exception_ptr error);

    /// Raised for every line written while the logger is on.
    static kit::HandlerList<LogMessage>& MessageLogged();
    static void SetEnabled(bool enabled);
    static bool Enabled();
    /// Sends the kit's log lines through this logger.
    static void RouteKitLog();

private:
    static void WriteLine(kit::LogLevel level, std::string_view text, bool exception);
};

} // namespace engine
