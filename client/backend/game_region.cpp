/*
 * Finds the region with the shortest ping and keeps a chosen region in the preferences. A poll
 * runs one chain per region: resolve the host, ping the address, and repeat until a usable time
 * arrives. The endpoints are shared static state that the chain reads, so a region's host and port
 * must be set before it is polled. Polling does not store its result; saving is a separate call.
 */
#include "client/backend/game_region.h"

#include "client/foundation/main_thread_task_queue.h"
#include "platform/engine/platform/host_lookup.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/platform/ping.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace client {

namespace {
constexpr const char* PreferenceKey = "region";

engine::Preferences& Prefs() {
    // Loading, saving and deleting all pass through here, so each of them throws when no world is
    // running.
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("The game region needs a running world");
    return world->Prefs();
}

/// Writes the preferences out, so that the next start finds the region; a failure is logged and the region
/// holds for this run only.
void Keep(const engine::Preferences& prefs) {
    try {
        prefs.Save();
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("The region could not be kept: ") + error.what());
    }
}
} // namespace

std::string_view GameRegion::TagName(Tag tag) {
    return tag == Tag::SEA ? "SEA" : "US";
}

std::optional<GameRegion::Tag> GameRegion::TagFromName(std::string_view name) {
    for (Tag tag : Tags)
        if (TagName(tag) == name) return tag;
    // A stored name that matches no tag therefore loads as none, just like a missing key.
    return std::nullopt;
}

std::optional<GameRegion::Tag> GameRegion::LoadFromPreferences() {
    engine::Preferences& prefs = Prefs();
    if (!prefs.HasKey(PreferenceKey)) return std::nullopt;
    return TagFromName(prefs.GetString(PreferenceKey));
}

void GameRegion::SaveToPreferences(Tag region) {
    engine::Preferences& prefs = Prefs();
    prefs.SetString(PreferenceKey, TagName(region));
    Keep(prefs);
}

void GameRegion::DeleteFromPreferences() {
    engine::Preferences& prefs = Prefs();
    prefs.DeleteKey(PreferenceKey);
    Keep(prefs);
}

GameRegion::Endpoint& GameRegion::EndpointOf(Tag tag) {
    static Endpoint endpoints[2];
    // The mask keeps the index within the two slots whatever number the tag holds. The reference
    // points at the shared entry, so a write through it is seen by later lookups.
    return endpoints[static_cast<std::size_t>(tag) & 1];
}

// Retries a failed lookup without limit, but a lookup that succeeds with no addresses ends the
// task with an exception.
engine::Task<std::string> GameRegion::RegionServerIP(Tag tag) {
    while (true) {
        std::vector<std::string> addresses;
        bool failed = false;
        try {
            addresses = co_await engine::ResolveHost(EndpointOf(tag).host, MainThreadTaskQueue::Executor());
        } catch (const std::exception&) {
            // A handler cannot contain co_await, so the failure is only noted here and the delay
            // follows outside.
            failed = true;
        }
        if (!failed) {
            if (addresses.empty()) throw std::runtime_error("The region's host has no address");
            co_return addresses.front();
        }
        co_await engine::DelayRealtime(0.1);
    }
}

engine::Task<std::int64_t> GameRegion::Ping(Tag tag) {
    const std::string address = co_await RegionServerIP(tag);
    // The waiting condition holds its own share of the ping, which keeps it alive for as long as
    // it is being checked.
    auto ping = std::make_shared<engine::Ping>(address, EndpointOf(tag).port);
    co_await engine::WaitUntil([ping] { return ping->IsDone(); });
    co_return ping->Time();
}

engine::Task<std::int64_t> GameRegion::PingWithRetry(Tag tag) {
    while (true) {
        const std::int64_t time = co_await Ping(tag);
        // Zero or less counts as no answer. A region that never answers keeps this loop, and a
        // poll waiting for it, running.
        if (time > 0) co_return time;
        engine::Logger::Info(kit::Format("Ping returned {0}. Retrying.", time));
        co_await engine::DelayRealtime(0.5);
    }
}

engine::Task<GameRegion::NearestRegion> GameRegion::PollNearest() {
    std::vector<engine::Task<std::int64_t>> pings;
    pings.reserve(Tags.size());
    // All tasks are created before the first is awaited, and awaiting them in order keeps times[i]
    // matched to Tags[i].
    for (Tag tag : Tags) pings.push_back(PingWithRetry(tag));
    std::vector<std::int64_t> times;
    times.reserve(pings.size());
    for (auto& ping : pings) times.push_back(co_await ping);
    NearestRegion best{Tags[0], times[0]};
    for (std::size_t i = 0; i < Tags.size(); ++i) {
        engine::Logger::Info("Region Check: " + std::string(TagName(Tags[i])) + " ping: " + std::to_string(times[i]));
        // The strict comparison lets the earlier region win a tie: with 40 and 40 the first stays,
        // with 40 and 35 the second replaces it.
        if (times[i] < best.ping) best = {Tags[i], times[i]};
    }
    engine::Logger::Info("Region Selected FASTEST -> " + std::string(TagName(best.region)) +
                         " ping: " + std::to_string(best.ping));
    co_return best;
}

} // namespace client
