/*
 * Two on-screen meters that also report to analytics. The first counts heap collections at the end
 * of each frame, either from a shrinking heap or from the probe's own counter, and sends the total
 * when it is destroyed, with session details gathered at its start. The second samples the
 * round-trip time on fixed updates, while a separate endless task sends the readings. Both send
 * only while the analytics hub exists.
 */
#include "client/services/diagnostics/display_gcs.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/realtime_client.h"
#include "client/foundation/player_events.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client {

std::uint64_t DisplayGCs::HeapSize() const {
    return probe ? probe->ResidentBytes().value_or(0) : 0;
}

void DisplayGCs::Observe(std::uint64_t size) {
    // The first reading has nothing to compare with and only sets the base. Readings of 100, 120,
    // 90 and 95 count one collection, at 90.
    if (previous_ && size < *previous_) {
        ++collections;
        engine::Logger::Info("DisplayGC: Garbage collection occurred.");
    }
    previous_ = size;
}

void DisplayGCs::Start() {
    const bool admin =
        BackendSingleton::InstanceInitialized() && BackendSingleton::Instance()->GetPlayerData().viewAsAdmin;
    // Only the display goes: counting and the final report do not need the text. The handle is
    // cleared so that Update leaves the destroyed text alone.
    if (GetWorld().IsPhone() && !admin && text) {
        GetWorld().Destroy(text->GetObject());
        text = nullptr;
    }
    // Takes the probe's count so far as the base, so earlier collections are left out: a probe at
    // 7 now and at 9 later adds 2.
    previous_.reset();
    // Without a collector the heap's size tells nothing of collections: the probe's own count is used instead.
    if (probe && !probe->HasGarbageCollector()) collectionsSeen_ = probe->Collections();
    if (PlayerEvents::Initialized() && PlayerEvents::Instance()->gameSession.IsSessionStarted()) {
        PlayerEvents& hub = *PlayerEvents::Instance();
        PlayerEventProperties& session = hub.gameSession.Properties();
        // Copied now, so that the report sent on destruction does not depend on the session still
        // being open then. Keys the session lacks are left out.
        for (const char* key : {"NumberHumans", "NumberBots", "Map", "Mode", "Offline"})
            if (auto value = session.TryGetValue(key)) analyticsProperties.Set(key, *value);
        // The room's hero of the local player, as the hub itself reads it unless another reader is given.
        const auto& heroName = localHeroName ? localHeroName : hub.localHeroName;
        if (heroName) {
            if (auto hero = heroName()) analyticsProperties.AddProperty("Character", *hero);
        }
    }
}

void DisplayGCs::OnEndOfFrame() {
    if (!probe) return;
    if (probe->HasGarbageCollector()) {
        Observe(HeapSize());
        return;
    }
    const std::uint64_t seen = probe->Collections();
    // The comparison also guards the unsigned subtraction: a count that went down adds nothing and
    // becomes the new base.
    if (seen > collectionsSeen_) {
        collections += static_cast<std::int32_t>(seen - collectionsSeen_);
        engine::Logger::Info("DisplayGC: Garbage collection occurred.");
    }
    collectionsSeen_ = seen;
}

void DisplayGCs::Update() {
    if (text) text->text = "GCs: " + std::to_string(collections);
}

void DisplayGCs::OnDestroy() {
    analyticsProperties.AddProperty("collections_count", collections);
    if (HubExists()) send("gc_summary", analyticsProperties);
}

void DisplayPing::OnCreate() {
    // Fills in only what was not set beforehand, so a caller's own functions are kept. The task is
    // started last because it calls `connectedAndReady` and `roundTrip`.
    if (!text) text = GetObject().GetComponent<engine::Text>();
    if (!roundTrip) roundTrip = [] { return static_cast<std::int32_t>(RealtimeClient::PingMs()); };
    if (!connectedAndReady)
        connectedAndReady = [] {
            return RealtimeClient::State() == RealtimeService::State::Joined || RealtimeClient::InLobby();
        };
    tracking_ = TrackPing();
}

void DisplayPing::FixedUpdate() {
    currentPing = roundTrip();
    // Sampled here and not only when reporting, so a short spike between two reports is still
    // caught.
    worstPing = std::max(worstPing, currentPing);
}

void DisplayPing::Update() {
    if (text) text->text = "Ping: " + std::to_string(currentPing);
}

engine::Task<> DisplayPing::TrackPing() {
    while (true) {
        if (connectedAndReady() && HubExists()) {
            PlayerEventProperties properties;
            properties.AddProperty("Ping", roundTrip());
            properties.AddProperty("WorstPing", worstPing);
            send("ping_ingame", properties);
            // Starts the next period, and only after a send: while disconnected the worst value is
            // carried on. Samples of 40, 180 and 60 report a WorstPing of 180, and the next
            // maximum starts again from 0.
            worstPing = 0;
        }
        // Also waited out when nothing was sent, so a new connection may go up to 10 seconds
        // before its first report.
        co_await engine::Delay(10);
    }
}

} // namespace client
