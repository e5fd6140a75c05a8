#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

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

    /// Writes the line that `Format(pattern, args...)` makes, built in a buffer of this thread that keeps its
    /// room: a warning raised inside a warm tick allocates nothing once a line as long has been written, provided
    /// that its arguments are texts, numbers or values with `AppendText`.
    template <class First, class... Rest>
    static void Warn(std::string_view pattern, const First& first, const Rest&... rest) {
        WriteFormatted(LogLevel::Warning, pattern, first, rest...);
    }
    template <class First, class... Rest>
    static void Error(std::string_view pattern, const First& first, const Rest&... rest) {
        WriteFormatted(LogLevel::Error, pattern, first, rest...);
    }
    template <class... Args>
    static void WriteFormatted(LogLevel level, std::string_view pattern, const Args&... args);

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
void AppendDisplayText(std::string& out, std::string_view value);
void AppendDisplayText(std::string& out, const char* value);
void AppendDisplayText(std::string& out, bool value);
void AppendDisplayText(std::string& out, double value);
void AppendInteger(std::string& out, std::int64_t value);
template <class T>
void AppendDisplayText(std::string& out, const T& value)
    requires std::is_integral_v<T>
{
    AppendInteger(out, static_cast<std::int64_t>(value));
}
template <class T>
void AppendDisplayText(std::string& out, const T& value)
    requires requires { value.AppendText(out); }
{
    value.AppendText(out);
}
template <class T>
void AppendDisplayText(std::string& out, const T& value)
    requires(
        !requires { value.AppendText(out); } && requires { value.ToString(); })
{
    out += value.ToString();
}

/// Appends argument `index` of the arguments behind `context` to `out`.
using AppendArgument = void (*)(std::string& out, std::size_t index, const void* context);
/// Appends `pattern` to `out` with "{0}", "{1}", ... replaced through `append`, as `Format` does.
void FormatIndexedInto(std::string& out, std::string_view pattern, std::size_t count, AppendArgument append,
                       const void* context);
/// The line buffer of this thread, emptied; null while a line is being written on the thread, so that a sink
/// that logs in turn builds its line apart.
std::string* TakeLineBuffer();
void GiveBackLineBuffer();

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

template <class... Args>
void Log::WriteFormatted(LogLevel level, std::string_view pattern, const Args&... args) {
    const std::tuple<const Args&...> pack(args...);
    const detail::AppendArgument append = [](std::string& out, std::size_t index, const void* context) {
        const auto& values = *static_cast<const std::tuple<const Args&...>*>(context);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((index == I ? detail::AppendDisplayText(out, std::get<I>(values)) : void()), ...);
        }(std::index_sequence_for<Args...>{});
    };
    std::string* buffer = detail::TakeLineBuffer();
    if (buffer == nullptr) {
        std::string line;
        detail::FormatIndexedInto(line, pattern, sizeof...(Args), append, &pack);
        Write(level, line);
        return;
    }
    try {
        detail::FormatIndexedInto(*buffer, pattern, sizeof...(Args), append, &pack);
        Write(level, *buffer);
    } catch (...) {
        detail::GiveBackLineBuffer();
        throw;
    }
    detail::GiveBackLineBuffer();
}

} // namespace kit
