#pragma once

#include "platform/kit/log.h"

#include <functional>
#include <string>

namespace client {

/// The log of the deep-link and social wrappers: while the developer console is off, lines are held back in
/// order; once it is switched on they all reach the engine log, and later lines go there at once. Desktop runs
/// switch the console on in their first frame. Main thread only.
class DevConsoleLog {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    /// Calls `func` with `message` once the console is switched on: at once when it is on, else together with
    /// the other held-back lines, in the order they came.
    static void LogWhenDevConsoleEnabled(std::string message, std::function<void(const std::string&)> func);

    /// Switches the console on for the rest of the run and releases every held-back line.
    static void EnableConsole();
    static bool ConsoleEnabled();
    /// Forgets held-back lines and switches the console off (a new run, in tests).
    static void Reset();

private:
    static void Write(kit::LogLevel level, std::string message);
};

} // namespace client
