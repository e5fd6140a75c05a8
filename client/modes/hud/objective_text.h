#pragma once

#include "client/foundation/cached_string.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"
#include "sim/state/asset_types.h"
#include "sim/state/entity_ref.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sim {
struct Mind;
}

/// The objective panel of each mode's HUD: what to do, and a countdown to the start of play. Texts that change
/// with few values are formatted once per value. The last-man-standing panel also lists the players still in
/// the game with their lives, drawn as rows of stock icons that the lives over each hero reuse.
namespace client {

/// Activates or deactivates every object of a list.
void SetAllActive(const std::vector<engine::Handle<engine::Object>>& objects, bool active);

class DeathmatchObjectiveText final : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> disableAfterGameStart;
    engine::Handle<engine::Text> countdown;
    CachedString<float> countdownString;

    DeathmatchObjectiveText();
    BOOST_DESCRIBE_CLASS(DeathmatchObjectiveText, (), (disableAfterGameStart, countdown), (), ())

protected:
    void Update() override;
};

/// The objective of a team mode: the key of its text is the team list and the viewer's team.
struct TeamObjectiveKey {
    std::vector<sim::TeamDataLink> teams;
    std::optional<std::string> myTeam;
    friend bool operator==(const TeamObjectiveKey&, const TeamObjectiveKey&) = default;
};
/// "Team Blue", then "Defeat 20 enemies to win".
struct TeamDeathmatchObjective : TeamObjectiveKey {
    [[nodiscard]] std::string ToString() const;
};
/// "Kill " and the other teams' names in the plural, joined by ", ".
struct LastTeamStandingObjective : TeamObjectiveKey {
    [[nodiscard]] std::string ToString() const;
};

class TeamDeathmatchObjectiveText final : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> disableAfterGameStart;
    engine::Handle<engine::Text> objective;
    CachedString<TeamDeathmatchObjective> objectiveString;

    TeamDeathmatchObjectiveText();
    void UpdateCountdown();
    void UpdateObjective();
    BOOST_DESCRIBE_CLASS(TeamDeathmatchObjectiveText, (), (disableAfterGameStart, objective), (), ())

protected:
    void Update() override;
};

class LastTeamStandingObjectiveText final : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> onlyShowAtRoundStart;
    engine::Handle<engine::Text> round;
    engine::Handle<engine::Text> countdown;
    engine::Handle<engine::Text> objective;
    CachedString<float> countdownString;
    CachedString<std::int32_t> roundNumberString;
    CachedString<LastTeamStandingObjective> objectiveString;

    LastTeamStandingObjectiveText();
    void UpdateCountdown();
    void UpdateObjective();
    BOOST_DESCRIBE_CLASS(LastTeamStandingObjectiveText, (), (onlyShowAtRoundStart, round, countdown, objective), (), ())

protected:
    void Update() override;
};

/// One life icon.
class LastManStandingStock final : public engine::Component {
public:
    std::vector<engine::Handle<engine::ImageView>> colorableImages;
    void SetColor(glm::vec4 color);
    BOOST_DESCRIBE_CLASS(LastManStandingStock, (), (colorableImages), (), ())
};

/// A row of life icons in the player's colour; the one icon of the last life is tinted by `lastLifeColor`.
struct LastManStandingStockDisplay {
    std::string lifeView;
    glm::vec4 lastLifeColor{1, 1, 1, 1};
    engine::Handle<engine::Object> spawnUnder;
    std::vector<engine::Handle<LastManStandingStock>> spawned;

    void Update(const sim::Mind& mind);
};
BOOST_DESCRIBE_STRUCT(LastManStandingStockDisplay, (), (lifeView, lastLifeColor, spawnUnder))

/// One remaining player: name, hero icon and lives.
class LastManStandingObjectiveTextRemainingHero final : public engine::Component {
public:
    engine::Handle<engine::Text> playerName;
    engine::Handle<engine::ImageView> heroIcon;
    LastManStandingStockDisplay stockDisplay;

    void UpdateUI(const sim::Mind& mind);
    BOOST_DESCRIBE_CLASS(LastManStandingObjectiveTextRemainingHero, (), (playerName, heroIcon, stockDisplay), (), ())
};

class LastManStandingObjectiveText final : public engine::Component {
public:
    /// The list of players still in the game, rebuilt from the frame while playing.
    struct PlayersRemaining {
        std::string remainingHeroEntryView;
        engine::Handle<engine::Object> spawnRemainingHeroUnder;
        std::vector<engine::Handle<LastManStandingObjectiveTextRemainingHero>> spawnedViews;
        std::vector<sim::EntityRefMind> Update_remainingPlayers;

        void Update();
        void Clear();
        /// Every mind with lives left or a living hero, in slot order.
        static void RemainingPlayers(std::vector<sim::EntityRefMind>& into);
    };

    std::vector<engine::Handle<engine::Object>> disableAfterGameStart;
    engine::Handle<engine::Text> countdown;
    PlayersRemaining playersRemaining;
    CachedString<float> countdownString;

    LastManStandingObjectiveText();
    BOOST_DESCRIBE_CLASS(LastManStandingObjectiveText, (), (disableAfterGameStart, countdown, playersRemaining), (), ())

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
BOOST_DESCRIBE_STRUCT(LastManStandingObjectiveText::PlayersRemaining, (),
                      (remainingHeroEntryView, spawnRemainingHeroUnder))

/// The bomb mode's panel: round and countdown at a round start, the objective line by side and bomb state, and
/// the round or match result.
class BombDefusalObjectiveText final : public engine::Component {
public:
    struct Objective {
        bool attacking = false;
        std::int32_t roundType = 0;
        std::optional<std::int32_t> bombState;
        sim::EntityRefCharacter bombCarrier;
        bool carrierIsLocal = false;
        [[nodiscard]] std::string ToString() const;
        friend bool operator==(const Objective& a, const Objective& b) { return CacheCompare(a, b); }
    };
    /// "Your team won!" when the round's winning side is the local side, else "Your team lost".
    struct RoundResult {
        std::int32_t reason = 0;
        std::int32_t mySide = 0;
        [[nodiscard]] std::string ToString() const;
        friend bool operator==(const RoundResult&, const RoundResult&) = default;
    };
    /// Each winning team's name and " wins!", one line each.
    struct GameResult {
        std::vector<std::string> winningTeams;
        [[nodiscard]] std::string ToString() const;
        friend bool operator==(const GameResult&, const GameResult&) = default;
    };

    std::vector<engine::Handle<engine::Object>> onlyShowAtRoundStart;
    engine::Handle<engine::Text> round;
    engine::Handle<engine::Text> countdown;
    engine::Handle<engine::Text> objective;
    engine::Handle<engine::Text> roundResult;
    /// The box behind the objective line: hidden while the line is empty, between rounds.
    engine::Handle<engine::Object> objectiveBox;
    CachedString<float> countdownString;
    CachedString<std::int32_t> roundNumberString;
    CachedString<Objective> objectiveString;
    CachedString<RoundResult> roundResultString;
    CachedString<GameResult> gameResultString;

    BombDefusalObjectiveText();
    /// Side, round type, bomb state and carrier all equal.
    static bool CacheCompare(const Objective& a, const Objective& b);
    /// The objective line for a record; unknown round or bomb states are errors.
    static std::string ObjectiveText(const Objective& record);
    void UpdateCountdown();
    void UpdateObjective();
    void UpdateRoundResult();
    BOOST_DESCRIBE_CLASS(BombDefusalObjectiveText, (),
                         (onlyShowAtRoundStart, round, countdown, objective, roundResult, objectiveBox), (), ())

protected:
    void Update() override;
};

} // namespace client
