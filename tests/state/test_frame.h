#pragma once

#include "platform/kit/log.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <memory>
#include <string>
#include <vector>

namespace sim::testing {

/// A frame of a session of four players over the game's 21 systems, and the log lines it writes.
struct TestSession {
    std::shared_ptr<RuntimeConfig> config = MakeConfig();
    std::shared_ptr<SystemList> systems = std::make_shared<SystemList>(SystemSetup::CreateSystems(nullptr, nullptr));
    kit::SessionConfig session{.PlayerCount = 4};
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    kit::ScopedLogSink sink{[this](kit::LogLevel level, std::string_view line) {
        if (level == kit::LogLevel::Error) errors.emplace_back(line);
        if (level == kit::LogLevel::Warning) warnings.emplace_back(line);
    }};

    static std::shared_ptr<RuntimeConfig> MakeConfig() {
        auto config = std::make_shared<RuntimeConfig>();
        config->Seed = 7;
        config->PlayerCount = 4;
        return config;
    }
    std::unique_ptr<Frame> MakeFrame() {
        return std::make_unique<Frame>(systems, session, config, nullptr, kit::FP::One / kit::FP(60), 60);
    }
};

/// Runs `body` inside the frame's tick bracket, so that its destroys are carried out at the end.
template <class Body>
void InTick(Frame& frame, Body body) {
    frame.PreSimulatePrepare();
    body();
    frame.PostSimulateCleanup();
}

} // namespace sim::testing
