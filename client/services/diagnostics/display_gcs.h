#pragma once

#include "client/foundation/player_event_properties.h"
#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/text.h"
#include "platform/sdk/heap_probe.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace client {

/// Counts the collections of the heap during a match, shows them on phones to admins, and reports the count as
/// "gc_summary" when it goes. The game has no garbage collector, so over the process's probe the count stays 0.
class DisplayGCs : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    std::int32_t collections = 0;
    PlayerEventProperties analyticsProperties;

    std::shared_ptr<const sdk::HeapProbe> probe = std::make_shared<sdk::ProcessHeapProbe>();
    EventSink send = HubEventSink();
    /// The local player's hero name, when the room names one; none reads it as the analytics hub does.
    std::function<std::optional<std::string>()> localHeroName;
    BOOST_DESCRIBE_CLASS(DisplayGCs, (), (text), (), ())

    /// One reading of the heap: counts a collection when the heap shrank since `previous`.
    void Observe(std::uint64_t size);

protected:
    void Start() override;
    void Update() override;
    void OnEndOfFrame() override;
    void OnDestroy() override;

private:
    std::uint64_t HeapSize() const;

    std::optional<std::uint64_t> previous_;
    std::uint64_t collectionsSeen_ = 0;
};

/// Shows the realtime connection's round-trip time and reports it, with the worst since the previous report,
/// every 10 seconds while connected.
class DisplayPing : public engine::Component {
public:
    engine::Handle<engine::Text> text; ///< Its own object's text when none is set.
    std::int32_t currentPing = 0;
    std::int32_t worstPing = 0;

    EventSink send = HubEventSink();
    std::function<std::int32_t()> roundTrip;
    std::function<bool()> connectedAndReady;
    BOOST_DESCRIBE_CLASS(DisplayPing, (), (text), (), ())

protected:
    void OnCreate() override;
    void FixedUpdate() override;
    void Update() override;

private:
    engine::Task<> TrackPing();

    engine::Task<> tracking_;
};

} // namespace client
