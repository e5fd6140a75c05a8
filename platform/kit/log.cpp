/*
 * Routes log lines to a destination and builds formatted lines from numbered patterns. Log::Write
 * tries the calling thread's sink first, then the process sink, then standard error, and stops at
 * the first one present. The thread sink and the line buffer are thread_local and need no lock,
 * while the process sink is shared and is used and replaced under its mutex. FormatIndexedInto
 * does the pattern work for both Format and Log::WriteFormatted, which differ in the append
 * callback that reaches it.
 */
#include "platform/kit/log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <mutex>

namespace kit {
namespace {

std::mutex processSinkMutex;
Log::Sink processSink;
thread_local Log::Sink threadSink;
/// Room for a long line, made when the thread writes its first formatted line and kept from then on.
thread_local std::string lineBuffer = [] {
    std::string room;
    room.reserve(512);
    return room;
}();
thread_local bool lineBufferInUse = false;

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (threadSink) {
        threadSink(level, message);
        return;
    }
    // Held during the sink call and the fprintf, so lines from different threads take turns. The
    // mutex is not recursive: a process sink must not log through this path or call
    // SetProcessSink.
    std::scoped_lock lock(processSinkMutex);
    if (processSink) {
        processSink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetProcessSink(Sink sink) {
    std::scoped_lock lock(processSinkMutex);
    processSink = std::move(sink);
}

// The current sink is moved out before the new one goes in, so scopes nest. They must end in
// reverse order on the thread that made them, since the destructor writes the sink of the thread
// it runs on.
ScopedLogSink::ScopedLogSink(Log::Sink sink) : previous_(std::move(threadSink)) {
    threadSink = std::move(sink);
}
ScopedLogSink::~ScopedLogSink() {
    threadSink = std::move(previous_);
}

namespace detail {

std::string ToDisplayText(std::string_view value) {
    return std::string(value);
}
std::string ToDisplayText(const char* value) {
    return value != nullptr ? value : "null";
}
std::string ToDisplayText(const std::string& value) {
    return value;
}
std::string ToDisplayText(bool value) {
    return value ? "True" : "False";
}
std::string ToDisplayText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void AppendDisplayText(std::string& out, std::string_view value) {
    out += value;
}
void AppendDisplayText(std::string& out, const char* value) {
    out += value != nullptr ? value : "null";
}
void AppendDisplayText(std::string& out, bool value) {
    out += value ? "True" : "False";
}
void AppendDisplayText(std::string& out, double value) {
    std::array<char, 32> text{};
    const int written = std::snprintf(text.data(), text.size(), "%g", value);
    // snprintf returns the length it wanted, or a negative number on failure; the clamp to 0..31
    // keeps the append inside the buffer and appends nothing on failure.
    out.append(text.data(), static_cast<std::size_t>(std::clamp(written, 0, static_cast<int>(text.size()) - 1)));
}
void AppendInteger(std::string& out, std::int64_t value) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), written.ptr);
}

void FormatIndexedInto(std::string& out, std::string_view pattern, std::size_t count, AppendArgument append,
                       const void* context) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not an
        // argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                }
                // Anything else falls through to the plain copy: with one argument, "{1}" has
                // index 1, so the brace is copied and "1}" follows as ordinary text.
                if (digits && index < count) {
                    append(out, index, context);
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
}

std::string FormatIndexed(std::string_view pattern, const std::string* arguments, std::size_t count) {
    std::string result;
    result.reserve(pattern.size() + 16);
    FormatIndexedInto(
        result, pattern, count,
        [](std::string& out, std::size_t index, const void* context) {
            out += static_cast<const std::string*>(context)[index];
        },
        arguments);
    return result;
}

// A caller that gets null must not call GiveBackLineBuffer, since that would release the buffer
// while the outer line still uses it.
std::string* TakeLineBuffer() {
    if (lineBufferInUse) return nullptr;
    lineBufferInUse = true;
    lineBuffer.clear();
    return &lineBuffer;
}

void GiveBackLineBuffer() {
    lineBufferInUse = false;
}

} // namespace detail
} // namespace kit
