#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kit {

enum class LogLevel : std::uint8_t { Info, Warning, Error };

/// The kit's log. Lines go to one sink for the process (standard error until another is set); a sink set on
/// a thread with `ScopedLogSink` takes that thread's lines instead, so that a tool or a test can count the
/// warnings of one match while other matches run elsewhere.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warn(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// Replaces the process-wide sink; an empty sink restores standard error.
    static void SetProcessSink(Sink sink);
};

/// Routes this thread's log lines to `sink` while it lives, then restores the previous routing.
class ScopedLogSink {
public:
    explicit ScopedLogSink(Log::Sink sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    Log::Sink previous_;
};

namespace detail {
std::string ToDisplayText(std::string_view value);
std::string ToDisplayText(const char* value);
std::string ToDisplayText(const std::string& value);
std::string ToDisplayText(bool value);
std::string ToDisplayText(double value);
template <class T>
std::string ToDisplayText(const T& value)
    requires std::is_integral_v<T>
{
    return std::to_string(value);
}
template <class T>
std::string ToDisplayText(const T& value)
    requires requires { value.ToString(); }
{
    return value.ToString();
}
std::string FormatIndexed(std::string_view pattern, const std::string* arguments, std::size_t count);
} // namespace detail

/// Replaces "{0}", "{1}", ... in `pattern` with the arguments' display texts; "{{" and "}}" stand for braces.
/// Values with a `ToString()` member use it. An index without an argument stays as written.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::string texts[] = {detail::ToDisplayText(args)..., std::string()};
    return detail::FormatIndexed(pattern, texts, sizeof...(Args));
}

} // namespace kit
