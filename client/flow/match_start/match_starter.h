#pragma once

#include "client/flow/match_start/match_link_health.h"
#include "client/flow/rooms/match_launcher.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/singleton.h"
#include "client/modes/match_scene.h"
#include "platform/engine/world.h"

#include <array>
#include <memory>
#include <optional>

namespace kit {
class Session;
}

namespace client {

class SimRunner;

/// The catalogue of the assets a match is played with: the arena's one map, its modes and heroes, one kit of
/// every hero for the bots and a practice scenario per mode that plays alone.
RoomCatalogue CatalogueOf(const PracticeArena& arena);

/// The match scene's options that show the map and mode of an online match's `config` (no bots of the scene's
/// own: the configuration brings them); none, logged, when the arena lacks either.
std::optional<LocalMatchOptions> OnlineScenery(const PracticeArena& arena, const sim::RuntimeConfig& config);

/// Connects the menus and the match client: installs the match starts (offline at once; online through the
/// room's relay, whose one configuration every peer plays) and the match's seams for the menus, the backend,
/// the room and analytics. Adds the scene "Match", after the menu scene. `arena` must outlive the world.
void InstallMatchStarter(engine::World& world, const PracticeArena& arena);

/// An online start in progress, then the relay link of the running match: the master hands the relay the match
/// set-up, and every peer starts once the relay has given it the configuration. Lives until the match is over.
class OnlineMatchStart : public PersistentSingleton<OnlineMatchStart> {
public:
    ~OnlineMatchStart() override;
    /// Begins an online start of `request` (which carries the relay).
    static void Begin(engine::World& world, const PracticeArena& arena, const MatchStartRequest& request);

protected:
    void Update() override;

private:
    struct Link;
    /// Once the relay closes the link, or its connection drops, ends the match's connection as a lost one ends.
    void WatchLink();
    /// Logs the running session's verified checksum every so many ticks.
    void WatchChecksums(SimRunner& runner);
    /// Logs each player whose hero a bot takes over, and gives back, in the verified frames.
    void WatchTakeovers(SimRunner& runner);
    std::unique_ptr<Link> link_;
    /// How the link does, for the bad-network icon, from the start of the match on.
    MatchLinkWatch linkWatch_;
    const PracticeArena* arena_ = nullptr;
    MatchStartRequest request_;
    const kit::Session* watched_ = nullptr;
    std::array<bool, 12> takenOver_{};
    std::int32_t playerCount_ = 0;
    bool started_ = false;
    bool linkEnded_ = false;
    float waited_ = 0;
};

} // namespace client
