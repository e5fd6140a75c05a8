#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/text.h"
#include "sim/state/asset_types.h"
#include "sim/state/entity_ref.h"
#include "sim/state/game_rules.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sim {
struct Mind;
}

/// The scoreboard panels of the match HUD, opened and closed with a button. They keep no match state: every
/// frame while shown they read the predicted frame and rewrite their texts, creating or destroying row objects
/// only when the number of teams or minds changes, one at a time at the end of the list.
namespace client {

/// One player's row: name, kills, deaths and (where the mode counts them) revives, highlighted for the viewer.
class PlayerScoreEntry : public engine::Component {
public:
    engine::Handle<engine::Text> playerName;
    engine::Handle<engine::Text> k;
    engine::Handle<engine::Text> d;
    engine::Handle<engine::Text> r;
    engine::Handle<engine::Object> highlight;

    void SetHighlight(bool on);
    void SetName(const std::string& name);
    void SetStats(std::int32_t kills, std::int32_t deaths);
    void SetStats(std::int32_t kills, std::int32_t deaths, std::int32_t revives);
    void SetColor(glm::vec4 color);

    BOOST_DESCRIBE_CLASS(PlayerScoreEntry, (), (playerName, k, d, r, highlight), (), ())
};
class TeamDeathmatchPlayerScoreEntry final : public PlayerScoreEntry {
public:
    BOOST_DESCRIBE_CLASS(TeamDeathmatchPlayerScoreEntry, (PlayerScoreEntry), (), (), ())
};
class BombDefusalPlayerScoreEntry final : public PlayerScoreEntry {
public:
    BOOST_DESCRIBE_CLASS(BombDefusalPlayerScoreEntry, (PlayerScoreEntry), (), (), ())
};
class LastTeamStandingPlayerScoreEntry final : public PlayerScoreEntry {
public:
    BOOST_DESCRIBE_CLASS(LastTeamStandingPlayerScoreEntry, (PlayerScoreEntry), (), (), ())
};
class TeamlessPlayerScoreEntry final : public PlayerScoreEntry {
public:
    void SetPlayerName(const std::string& name) { SetName(name); }
    BOOST_DESCRIBE_CLASS(TeamlessPlayerScoreEntry, (PlayerScoreEntry), (), (), ())
};

/// Rows with separators between them, grown and shrunk at the end: row, separator, row, ...
class ScoreRows {
public:
    /// Makes exactly `count` rows under `parent` from the two templates; gives false when a row could not be made.
    bool Resize(std::size_t count, const std::string& rowView, const std::string& separatorView,
                engine::Object& parent);
    [[nodiscard]] std::size_t Count() const { return rows.size(); }
    [[nodiscard]] PlayerScoreEntry* Row(std::size_t i) const { return rows[i].Get(); }

    std::vector<engine::Handle<PlayerScoreEntry>> rows;
    std::vector<engine::Handle<engine::Object>> separators;
};

/// One team's block: name, score, member rows; every text under `colorAllTextUnderThis` takes the team colour.
class ScoreboardTeamEntry : public engine::Component {
public:
    engine::Handle<engine::Text> teamName;
    engine::Handle<engine::Text> score;
    engine::Handle<engine::Object> colorAllTextUnderThis;
    std::string teamMemberView;
    std::string separatorView;
    bool initialized = false;
    std::vector<engine::Handle<engine::Text>> extraColorableText;
    ScoreRows members;

    void SetTeamName(const std::string& name);
    void SetScore(std::int32_t value);
    /// Does nothing until the block has started.
    void SetColor(glm::vec4 color);
    /// One row per mind, in the given order; `stats` fills a row from its mind.
    void SetMinds(const std::vector<sim::EntityRefMind>& minds, void (*stats)(PlayerScoreEntry&, const sim::Mind&));

    BOOST_DESCRIBE_CLASS(ScoreboardTeamEntry, (),
                         (teamName, score, colorAllTextUnderThis, teamMemberView, separatorView), (), ())

protected:
    void Start() override;
};
class TeamDeathmatchScoreboardTeamEntry final : public ScoreboardTeamEntry {
public:
    BOOST_DESCRIBE_CLASS(TeamDeathmatchScoreboardTeamEntry, (ScoreboardTeamEntry), (), (), ())
};
class LastTeamStandingScoreboardTeamEntry final : public ScoreboardTeamEntry {
public:
    BOOST_DESCRIBE_CLASS(LastTeamStandingScoreboardTeamEntry, (ScoreboardTeamEntry), (), (), ())
};
class BombDefusalScoreboardTeamEntry final : public ScoreboardTeamEntry {
public:
    BOOST_DESCRIBE_CLASS(BombDefusalScoreboardTeamEntry, (ScoreboardTeamEntry), (), (), ())
};

/// A team scoreboard: one block per team, the winning line, the mode's short win description and, in the
/// round modes, the round.
class TeamScoreboard : public engine::Component {
public:
    engine::Handle<engine::Text> winningOrLosing;
    engine::Handle<engine::Text> objective;
    engine::Handle<engine::Text> roundNumber;
    std::string scoreEntryView;
    engine::Handle<engine::Object> entryParent;
    std::vector<engine::Handle<ScoreboardTeamEntry>> scoreEntries;
    std::vector<sim::EntityRefMind> membersCache;

    /// Flips the scoreboard's own object on or off.
    void ToggleShown();
    /// The minds of a team in slot order; the same list every call.
    const std::vector<sim::EntityRefMind>& Members(std::int32_t teamIdx);

    BOOST_DESCRIBE_CLASS(TeamScoreboard, (),
                         (winningOrLosing, objective, roundNumber, scoreEntryView, entryParent, ToggleShown), (), ())

protected:
    /// What differs by mode: whether it runs, its teams, scores, round, and what a row shows.
    struct ModeView {
        std::vector<sim::TeamDataLink> teams;
        const sim::TeamScores* scores = nullptr;
        std::optional<std::int32_t> round;
        void (*stats)(PlayerScoreEntry&, const sim::Mind&) = nullptr;
    };
    [[nodiscard]] virtual std::optional<ModeView> Mode() const = 0;
    void Update() override;
};
class TeamDeathmatchScoreboard final : public TeamScoreboard {
public:
    BOOST_DESCRIBE_CLASS(TeamDeathmatchScoreboard, (TeamScoreboard), (), (), ())

protected:
    [[nodiscard]] std::optional<ModeView> Mode() const override;
};
class LastTeamStandingScoreboard final : public TeamScoreboard {
public:
    BOOST_DESCRIBE_CLASS(LastTeamStandingScoreboard, (TeamScoreboard), (), (), ())

protected:
    [[nodiscard]] std::optional<ModeView> Mode() const override;
};
class BombDefusalScoreboard final : public TeamScoreboard {
public:
    BOOST_DESCRIBE_CLASS(BombDefusalScoreboard, (TeamScoreboard), (), (), ())

protected:
    [[nodiscard]] std::optional<ModeView> Mode() const override;
};

/// The teamless scoreboard: one row per mind in the player's colour, and the local player's rank.
class DeathmatchScoreboard final : public engine::Component {
public:
    engine::Handle<engine::Text> rank;
    engine::Handle<engine::Text> objective;
    std::string scoreEntryView;
    std::string separatorView;
    engine::Handle<engine::Object> spawnViewsUnder;
    /// A mind slot of the current frame, valid only during the update that took it.
    struct MindPointer {
        const sim::Mind* value = nullptr;
    };

    ScoreRows scoreEntries;
    std::vector<MindPointer> mindCache;

    void ToggleShown();
    void PopulateMindCache();
    /// The number of minds with at least the local player's kills (ties count ahead of it).
    [[nodiscard]] static std::int32_t RankOf(const sim::Mind& local, const std::vector<MindPointer>& minds);

    BOOST_DESCRIBE_CLASS(DeathmatchScoreboard, (),
                         (rank, objective, scoreEntryView, separatorView, spawnViewsUnder, ToggleShown), (), ())

protected:
    void Update() override;
};

} // namespace client
