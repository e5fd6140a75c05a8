/*
 * Checks for readiness each frame, then passes crash reports from two sources through Send, which
 * shortens the text and names the event. The engine's list is gone through on every ready frame,
 * while the profile folder is finished after one successful pass, recorded in sent_.
 */
#include "client/services/analytics/submit_crash_reports.h"

#include "client/services/analytics/utf8_prefix.h"
#include "platform/engine/platform/crash_reports.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "platform/sdk/crash_reports.h"

#include <exception>

namespace client {

void SubmitCrashReports::Send(const std::string& text) {
    PlayerEventProperties properties;
    properties.AddProperty("text", Utf8Prefix(text, MaxReportCharacters));
    send("iOS_crash", properties);
}

void SubmitCrashReports::SendEngineReports() {
    engine::CrashReports* reports = GetWorld().CrashReportList();
    if (!reports) return;
    for (const engine::CrashReports::Report& report : reports->List()) {
        Send(report.text);
        // Removal follows the send, so a report whose send throws stays in the list.
        reports->Remove(report);
    }
}

void SubmitCrashReports::Update() {
    if (!ready()) return;
    SendEngineReports();
    // An empty folder path leaves sent_ false, so a path set later is still collected.
    if (sent_ || profileFolder.empty()) return;
    try {
        sdk::CollectCrashReports(profileFolder, [this](const sdk::CrashReport& report) { Send(report.text); });
        // Reports are only written by earlier runs, so one pass over the folder finds them all.
        sent_ = true;
    } catch (...) {
        engine::Logger::Exception("Crash reports could not be sent", std::current_exception());
    }
}

} // namespace client
