#pragma once

#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"

#include <filesystem>
#include <functional>
#include <string>

namespace client {

/// Sends the crash reports of earlier runs as "iOS_crash" events, each once and then deleted: the engine's
/// reports (signal and last log lines) and the backtrace reports in the profile folder. They go in the first frame in
/// which the backend is ready and the analytics hub exists; until then they wait on disk. Main thread only.
class SubmitCrashReports : public engine::Component {
public:
    std::filesystem::path profileFolder;
    EventSink send = HubEventSink();
    std::function<bool()> ready = [] { return BackendReady() && HubExists(); };

    /// The characters of a report's text that are sent.
    static constexpr std::size_t MaxReportCharacters = 800;

protected:
    void Update() override;

private:
    void Send(const std::string& text);
    void SendEngineReports();

    bool sent_ = false;
};

} // namespace client
