#include "platform/kit/log.h"

#include <cstdio>
#include <mutex>

namespace kit {
namespace {

std::mutex processSinkMutex;
Log::Sink processSink;
thread_local Log::Sink threadSink;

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

std::string FormatIndexed(std::string_view pattern, const std::string* arguments, std::size_t count) {
    std::string result;
    result.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            result += c;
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
                if (digits && index < count) {
                    result += arguments[index];
                    i = close;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

} // namespace detail
} // namespace kit
