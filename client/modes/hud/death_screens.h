#pragma once

#include "client/foundation/cached_string.h"
#include "client/modes/hud/objective_text.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

/// What the HUD shows while the local hero is dead, the lives over each hero in last man standing, and the
/// banners at the end of a match.
namespace client {

/// A panel shown through its animator's "Show" bool, and through its own object for panels without one.
class DeathScreen : public engine::Component {
public:
    engine::Handle<engine::Animator> deathScreenAnimator;
    engine::Handle<engine::Object> panel;
    engine::Handle<engine::Text> respawnTimer;

    void SetShow(bool show);
    /// Shown while the game runs, the rules system is on, and the local mind has no living hero.
    [[nodiscard]] static bool ShouldShow();
    /// Seconds until the local mind's pending spawn, truncated; none without one.
    [[nodiscard]] static std::optional<std::int32_t> LocalRespawnSeconds();
    /// `ShouldShow`, once the local hero has been alive in this match: the first spawn is not a respawn.
    [[nodiscard]] bool ShowsNow();

    BOOST_DESCRIBE_CLASS(DeathScreen, (), (deathScreenAnimator, panel, respawnTimer), (), ())

protected:
    void OnDisable() override { gameEnded_.Reset(); }
    kit::Subscription gameEnded_;

private:
    bool spawned_ = false;
};

class TeamDeathmatchDeathScreen final : public DeathScreen {
public:
    BOOST_DESCRIBE_CLASS(TeamDeathmatchDeathScreen, (DeathScreen), (), (), ())

protected:
    void OnEnable() override;
    void Update() override;
};

class LastManStandingDeathScreen final : public DeathScreen {
public:
    engine::Handle<engine::Text> placementText;
    engine::Handle<engine::Text> livesRemaining;
    engine::Handle<engine::Object> waitingForPartyText;
    engine::Handle<engine::Text> buttonText;
    std::vector<engine::Handle<engine::Object>> showWhenRespawning;
    std::vector<engine::Handle<engine::Object>> showWhenDead;
    std::string buttonDefaultText;
    std::vector<std::string> partyDisplayNames;
    CachedString<std::int32_t> respawnTimerCache;
    CachedString<std::int32_t> livesRemainingCache;

    LastManStandingDeathScreen();
    [[nodiscard]] static std::string GetPlacementWithOrdinalIndicator(std::int32_t placement);
    [[nodiscard]] bool HasAlivePartyMembers() const;
    /// The leave button: leaves the party when members still play, reports the early leave, and ends the
    /// match for the player through the mode.
    void LeaveGameEarly();

    BOOST_DESCRIBE_CLASS(LastManStandingDeathScreen, (DeathScreen),
                         (placementText, livesRemaining, waitingForPartyText, buttonText, showWhenRespawning,
                          showWhenDead, LeaveGameEarly),
                         (), ())

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
};

/// The lives over a hero, on its top canvas; only in last man standing (and the listed modes, when any).
class LastManStandingTopCanvasStockDisplay final : public engine::Component {
public:
    LastManStandingStockDisplay stockDisplay;
    std::vector<std::string> onlyInModes;

    BOOST_DESCRIBE_CLASS(LastManStandingTopCanvasStockDisplay, (), (stockDisplay, onlyInModes), (), ())

protected:
    void Start() override;
    void Update() override;
};

/// The end banners. Their components stay active; the panel is shown on the mode's game-ended event.
class GameEndBanner : public engine::Component {
public:
    engine::Handle<engine::Text> winningOrLosing;
    engine::Handle<engine::Object> panel;

    BOOST_DESCRIBE_CLASS(GameEndBanner, (), (winningOrLosing, panel), (), ())

protected:
    void OnDisable() override { gameEnded_.Reset(); }
    void ShowPanel();
    kit::Subscription gameEnded_;
};

/// "Victory!", "Defeat" or "Draw!" from the two teams' scores, every frame.
class TeamDeathmatchGameEndBanner final : public GameEndBanner {
public:
    BOOST_DESCRIBE_CLASS(TeamDeathmatchGameEndBanner, (GameEndBanner), (), (), ())

protected:
    void OnEnable() override;
    void Update() override;
};

/// "Victory!" when the event's winner is the viewer, else "Defeat".
class LastManStandingGameEndBanner final : public GameEndBanner {
public:
    BOOST_DESCRIBE_CLASS(LastManStandingGameEndBanner, (GameEndBanner), (), (), ())

protected:
    void OnEnable() override;
};

/// "Victory!" when the scenario was won, else "Defeat".
class SingleplayerGameEndBanner final : public GameEndBanner {
public:
    BOOST_DESCRIBE_CLASS(SingleplayerGameEndBanner, (GameEndBanner), (), (), ())

protected:
    void OnEnable() override;
};

} // namespace client
