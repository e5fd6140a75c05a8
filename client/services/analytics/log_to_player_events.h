#pragma once

#include "client/foundation/singleton.h"
#include "client/services/analytics/event_sink.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace client {

/// Forwards the engine's log lines of chosen severities to analytics as "Log<severity>" events, once the backend
/// is ready (earlier lines are dropped, not queued); lines of other threads are not forwarded. A line logged while a
/// forwarded line is being sent (the hub's own log line, say) is not forwarded, so forwarding never feeds itself. Main
/// thread only.
class LogToPlayerEvents : public PersistentSingleton<LogToPlayerEvents> {
public:
    enum class Severity : std::uint8_t { Error, Assert, Warning, Log, Exception };

    bool logExceptions = true;
    bool logErrors = true;
    bool logWarnings = true;
    bool logAsserts = true;
    bool logInfo = false;
    std::int32_t maxStackTraceLength = 512; ///< Characters of the stack trace kept.
    BOOST_DESCRIBE_CLASS(LogToPlayerEvents, (),
                         (logExceptions, logErrors, logWarnings, logAsserts, logInfo, maxStackTraceLength), (), ())

    EventSink send = HubEventSink();
    std::function<bool()> backendReady = BackendReady;

    /// Whether lines of `severity` are forwarded; throws std::invalid_argument for an unknown severity.
    bool ShouldSend(Severity severity) const;
    /// Forwards one line when its severity is chosen and the backend is ready.
    void SendLog(const std::string& text, const std::string& stackTrace, Severity severity);

    /// The severity of an engine log line: a raised error is an exception, else its level's severity.
    static Severity FromMessage(const engine::LogMessage& message);
    /// "Error", "Assert", "Warning", "Log" or "Exception".
    static const char* Name(Severity severity);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    kit::Subscription subscription_;
    bool sending_ = false;
};

} // namespace client
