#pragma once

#include "platform/kit/log.h"

#include <spdlog/spdlog.h>

#include <string_view>

namespace fuzzing {

/// Turns the server's logs off on the first call, so that a run prints only what the fuzzer reports.
inline void SilenceLogs() {
    static const bool silenced = [] {
        spdlog::set_level(spdlog::level::off);
        kit::Log::SetProcessSink([](kit::LogLevel, std::string_view) {});
        return true;
    }();
    (void)silenced;
}

} // namespace fuzzing
