#pragma once

#include "client/backend/backend_connection.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/tasks/task.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client {

class RewardsList;

/// Drives many backend connections at once, each logged in as a new device, through one objective at a time:
/// log everyone in, award medals, claim a reward, or enter matchmaking. Each objective logs its time and the
/// spread of the per-connection times. A call that fails is counted and logged, never taken for done.
class HighCCUTest : public engine::Component {
public:
    enum class Objective : std::int32_t {
        None = 0,
        ConnectAll = 1,
        GiveMedals = 2,
        CollectRookie = 3,
        Matchmaking = 4
    };
    using Clock = std::chrono::system_clock;
    /// What the `GiveMedals` objective gives every connection.
    static constexpr std::int32_t MedalsGiven = 50;

    struct Reward {
        std::string guid;
        std::string itemGuid;
        std::int32_t count = 0;
    };

    /// One simulated player.
    class ConnectionManager {
    public:
        /// `reward` names the item the connection must know to read the claim's result.
        ConnectionManager(const std::string& host, int port, bool useSsl, const std::string& serverKey,
                          const std::string& caFile, const Reward& reward);

        engine::Task<bool> ConnectionTest();
        engine::Task<bool> AddMedalsTest();
        engine::Task<bool> UnlockTest(Reward reward);
        engine::Task<bool> MatchmakingTest();
        void Update();
        Clock::duration GetDuration() const { return testEnd - testStart; }
        void MatchmakingSuccess();

        std::string deviceId;
        Clock::time_point testStart;
        Clock::time_point testEnd;
        bool testDone = false;
        /// How the current objective's call ended for this player; none while it runs.
        std::optional<bool> outcome;
        /// The backend acknowledged this player's medals.
        bool medalsAcknowledged = false;
        std::unique_ptr<BackendConnection> connection;

    private:
        engine::Task<> updateTask_;
    };

    std::string host = "127.0.0.1";
    int port = 7350;
    std::int32_t connectionCount = 1;
    Reward rewardToClaim;
    bool useSsl = true;
    std::string serverKey;
    std::string caFile;

    bool allConnected = false;
    std::vector<std::unique_ptr<ConnectionManager>> connections;
    Objective currentObjective = Objective::None;
    Clock::time_point objectiveStart;

    /// Calls that failed since the tool started.
    std::int64_t failedCalls = 0;
    /// The objectives that finished, in order.
    std::vector<Objective> completed;

    /// Makes the connections; call once the settings are in.
    void CreateConnections();
    /// Players whose call of the current objective has ended.
    [[nodiscard]] std::int32_t Finished() const;
    /// Every player is loaded with its live socket up.
    [[nodiscard]] bool AllBack() const;
    /// The most login-and-load attempts of any one player.
    [[nodiscard]] std::int64_t MostLoginAttempts() const;
    /// After a restart of the server: reads every player's medals back, counts those acknowledged before it
    /// that are missing now, and gives the medals again to those whose call was cut before its answer.
    engine::Task<> VerifyGrants();
    /// Set by `VerifyGrants`.
    std::int64_t missingGrants = 0;
    std::int64_t regranted = 0;
    bool verified = false;
    /// Starts `objective` when none runs; otherwise logs the refusal.
    void ChangeObjective(Objective objective);
    std::string GetStatsString() const;

    static const char* Name(Objective objective);
    /// The reward `CollectRookie` claims when none is named: the victory road's first item reward that the
    /// medals of `GiveMedals` unlock, or none when the road has no such reward.
    static std::optional<Reward> RookieReward(const RewardsList& road);
    /// "MIN: .. MAX: .. AVERAGE: .. MEAN: .." of `durations`, which must not be empty.
    static std::string StatsOf(std::vector<Clock::duration> durations);
    /// hours:minutes:seconds with up to seven decimals of the seconds, days in front when longer than a day.
    static std::string FormatSpan(Clock::duration span);

protected:
    void Update() override;

    /// The objectives: each starts its call on every connection and ends when all have returned.
    engine::Task<> ConnectAll();
    engine::Task<> GiveMedals();
    engine::Task<> CollectRookieTest();
    engine::Task<> MatchmakingTest();

private:
    /// Awaits `objective`, then logs its results and returns to idle.
    engine::Task<> RunTest(engine::Task<> objective);
    engine::Task<> WaitForAll(std::vector<engine::Task<bool>> tasks);
    void ObjectiveComplete();
};

} // namespace client
