#pragma once

#include "client/backend/backend_types.h"
#include "client/modes/rules/match_rewards.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The records that carry a match's outcome from its end sequence, while the match is still on screen, to the
/// end-of-match screens that follow its teardown: results, rank and rewards. Each lives in one static slot
/// that the writer fills and the screen's menu behaviour reads (and, for results and rewards, empties).
/// Main thread only.
namespace sim {
class CharacterData;
}
namespace client {

struct EndGamePlayerStats {
    enum class GameType : std::int32_t { FFAMode = 0, TeamMode = 1 };
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    std::int32_t assists = 0;
    std::optional<std::int32_t> placement;
    GameType gameModeType = GameType::FFAMode;
};

/// One row of the results screen. Shared: the row built from it and its add-friend button see the same
/// object, so a friend request sent to a bot survives a rebuild of the rows.
struct EndGamePlayerInfo {
    std::string displayName;
    /// The mind's hero (its client data is found from it) and the hero's display data.
    const sim::CharacterData* hero = nullptr;
    std::string heroName;
    std::string heroIcon;
    bool isHuman = false;
    std::optional<FriendState> botFriendState;
    EndGamePlayerStats stats;
};

/// The results screen's input.
struct EndGameScreenInitInfo {
    struct Team {
        std::optional<std::int32_t> score;
        std::vector<std::shared_ptr<EndGamePlayerInfo>> playerInfo;
    };
    std::optional<std::chrono::duration<double>> duration;
    std::string localMatchResult;
    bool isOnlineGame = false;
    std::vector<Team> teams;
};

/// The rank screen's input.
struct EndGameRankScreenInitInfo {
    std::int32_t rankedPointsBefore = 0;
    std::int32_t rankedPointsAfter = 0;
    std::int32_t bonusTrophies = 0;
    bool onlineGame = false;
};

/// The rewards screen's input.
struct EndGameRewardsScreenInitInfo {
    std::int32_t experienceBefore = 0;
    std::int32_t medalsBefore = 0;
    std::shared_ptr<const DetailedRewards> rewards;
};

/// The three slots.
class EndGameRecords {
public:
    /// The results slot; the teardown leads to the end-of-match screens only while it holds a record.
    static std::optional<EndGameScreenInitInfo>& Results();
    /// The rank slot: the latest completed-match reply. A report that starts empties it, so that a late or
    /// failed reply never shows the previous match's result.
    static std::optional<EndGameRankScreenInitInfo>& Rank();
    static std::optional<EndGameRewardsScreenInitInfo>& RewardsSlot();

    /// Fills the rewards slot with the rewards and the experience and medals the account holds now (0 without
    /// a ready backend). Every caller does this before it starts the backend report.
    static void RefreshRewards(const DetailedRewards& rewards);
    /// The rank screen is skipped when its slot is empty or holds an offline match.
    static bool SkipRankScreen();
    /// Empties all three slots.
    static void Clear();
};

} // namespace client
