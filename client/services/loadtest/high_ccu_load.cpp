/*
 * Runs a load test in which many simulated players carry out one objective together.
 * ChangeObjective starts RunTest, which awaits a task per connection through WaitForAll and
 * finishes in ObjectiveComplete, where times are logged and the tool becomes idle again. Each
 * ConnectionManager records its own start, end and outcome, from which progress and statistics are
 * read. Meanwhile Update keeps the connections running. CreateConnections comes first, then
 * ConnectAll, since other objectives do not get their connections updated before that has
 * finished.
 */
#include "client/services/loadtest/high_ccu_load.h"

#include "client/foundation/task_extensions.h"
#include "client/meta/progression/rewards_list.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace client {

namespace {

std::string NewDeviceId() {
    static std::random_device device;
    static std::mt19937_64 random(device());
    // Two 64-bit draws of 16 hex digits each make 32 characters, plus one for the terminator.
    std::array<char, 33> text{};
    std::snprintf(text.data(), text.size(), "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return text.data();
}

} // namespace

// The callbacks given to the connection capture this, so a manager must never move in memory; the
// owner therefore holds each one through a unique_ptr.
HighCCUTest::ConnectionManager::ConnectionManager(const std::string& host, int port, bool useSsl,
                                                  const std::string& serverKey, const std::string& caFile,
                                                  const Reward& reward)
    : deviceId(NewDeviceId()) {
    BackendConnection::Handlers handlers;
    handlers.matchmakingSucceeded = [this](const std::optional<std::string>&, std::int32_t, std::int32_t) {
        MatchmakingSuccess();
    };
    BackendConnection::Surroundings around;
    around.caFile = caFile;
    // One kept-alive connection per player: ten thousand players from one machine share its ports (about 28,000
    // to one server address) and the server's open files.
    around.httpConnections = 1;
    if (!reward.itemGuid.empty()) around.catalogue.items.push_back({reward.itemGuid, reward.itemGuid, {}, {}});
    connection = std::make_unique<BackendConnection>(
        host, port, useSsl, [this] { return deviceId; }, nullptr, nullptr, serverKey, std::move(handlers), around);
}

engine::Task<bool> HighCCUTest::ConnectionManager::ConnectionTest() {
    outcome.reset();
    testStart = Clock::now();
    // Sends nothing itself: it waits for the connection to report itself initialized while
    // HighCCUTest::Update keeps updating it.
    co_await engine::WaitUntil([this] { return connection->Initialized(); });
    testEnd = Clock::now();
    outcome = true;
    co_return true;
}

engine::Task<bool> HighCCUTest::ConnectionManager::AddMedalsTest() {
    outcome.reset();
    testStart = Clock::now();
    const bool ok = co_await connection->AddMedals(MedalsGiven);
    testEnd = Clock::now();
    // Kept beyond this objective, because VerifyGrants later uses it to tell lost medals from
    // medals that were never confirmed.
    medalsAcknowledged = ok;
    outcome = ok;
    co_return ok;
}

engine::Task<bool> HighCCUTest::ConnectionManager::UnlockTest(Reward reward) {
    outcome.reset();
    testStart = Clock::now();
    const auto changes = co_await connection->AddItemAndReward(reward.guid, reward.itemGuid, reward.count);
    testEnd = Clock::now();
    outcome = changes.has_value();
    co_return changes.has_value();
}

engine::Task<bool> HighCCUTest::ConnectionManager::MatchmakingTest() {
    outcome.reset();
    testStart = Clock::now();
    // Cleared before joining, so that a match announced while the join is still pending is not
    // wiped out and then waited for in vain.
    testDone = false;
    static_cast<void>(co_await connection->JoinMatchmakingPool(6, 6));
    co_await engine::WaitUntil([this] { return testDone; });
    outcome = true;
    co_return true;
}

void HighCCUTest::ConnectionManager::MatchmakingSuccess() {
    // The end time is taken in the callback, so the duration runs to the announcement of the match
    // and not to the next poll of testDone.
    testEnd = Clock::now();
    testDone = true;
}

void HighCCUTest::ConnectionManager::Update() {
    // Allows one update per connection at a time: a frame that finds the previous one unfinished
    // starts nothing, so slow updates do not pile up.
    if (updateTask_.Valid() && !updateTask_.Done()) return;
    updateTask_ = connection->Update();
    TaskExtensions::DontWaitForCompletion(updateTask_);
}

void HighCCUTest::CreateConnections() {
    currentObjective = Objective::None;
    connections.clear();
    for (std::int32_t i = 0; i < connectionCount; ++i)
        connections.push_back(
            std::make_unique<ConnectionManager>(host, port, useSsl, serverKey, caFile, rewardToClaim));
    engine::Logger::Info("Created " + std::to_string(connectionCount) + " connections to backend.");
}

std::int32_t HighCCUTest::Finished() const {
    return static_cast<std::int32_t>(
        std::ranges::count_if(connections, [](const auto& manager) { return manager->outcome.has_value(); }));
}

bool HighCCUTest::AllBack() const {
    return std::ranges::all_of(connections, [](const auto& manager) {
        return manager->connection->Loaded() && manager->connection->WebsocketIsConnected();
    });
}

std::int64_t HighCCUTest::MostLoginAttempts() const {
    std::int64_t most = 0;
    for (const auto& manager : connections) most = std::max(most, manager->connection->LoginAttempts());
    return most;
}

engine::Task<> HighCCUTest::VerifyGrants() {
    verified = false;
    missingGrants = 0;
    regranted = 0;
    std::vector<engine::Task<bool>> reads;
    reads.reserve(connections.size());
    // All reads are created before the first is awaited, so they can overlap instead of running
    // one player after another.
    for (auto& manager : connections) reads.push_back(manager->connection->RefreshReadOnlyPlayerData());
    std::vector<engine::Task<bool>> grants;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        auto& manager = *connections[i];
        if (!co_await reads[i]) {
            // Without a fresh balance nothing can be said about this player, so it counts as a
            // failed call and neither as missing nor as regranted.
            ++failedCalls;
            continue;
        }
        if (manager.medalsAcknowledged) {
            if (manager.connection->GetMedals() < MedalsGiven) ++missingGrants;
        } else {
            // Its call was cut before an answer: whether it was stored or not, the player needs the medals.
            grants.push_back(manager.connection->AddMedals(MedalsGiven));
            // Counts the grants issued; one that then fails is added to failedCalls below and
            // stays in this figure.
            ++regranted;
        }
    }
    for (auto& grant : grants)
        if (!co_await grant) ++failedCalls;
    // Set last, so whoever polls it finds the counts complete.
    verified = true;
}

void HighCCUTest::Update() {
    // Until everyone is connected, only ConnectAll gets its connections updated; freshly created
    // ones stay untouched until that objective is chosen.
    if (!allConnected && currentObjective != Objective::ConnectAll) return;
    for (auto& manager : connections) manager->Update();
}

void HighCCUTest::ChangeObjective(Objective objective) {
    // currentObjective doubles as the busy flag, which ObjectiveComplete clears.
    if (currentObjective != Objective::None) {
        engine::Logger::Error(std::string("We're already trying to do something: ") + Name(currentObjective));
        return;
    }
    if (objective == Objective::None) return;
    // Both fields are set before the task is created: a task that finished at once would read them
    // in ObjectiveComplete, and setting the objective afterwards would leave the tool busy for
    // good.
    currentObjective = objective;
    objectiveStart = Clock::now();
    switch (objective) {
    case Objective::ConnectAll:
        TaskExtensions::DontWaitForCompletion(RunTest(ConnectAll()));
        break;
    case Objective::GiveMedals:
        TaskExtensions::DontWaitForCompletion(RunTest(GiveMedals()));
        break;
    case Objective::CollectRookie:
        TaskExtensions::DontWaitForCompletion(RunTest(CollectRookieTest()));
        break;
    case Objective::Matchmaking:
        TaskExtensions::DontWaitForCompletion(RunTest(MatchmakingTest()));
        break;
    case Objective::None:
        break;
    }
}

// Takes the tasks by value so that they live in this coroutine while it is suspended. An exception
// from one is logged and counted like a false result, so the remaining tasks are still awaited.
engine::Task<> HighCCUTest::WaitForAll(std::vector<engine::Task<bool>> tasks) {
    for (engine::Task<bool>& task : tasks) {
        bool ok = false;
        try {
            ok = co_await task;
        } catch (const std::exception& error) {
            engine::Logger::Error(std::string("A call failed: ") + error.what());
        }
        if (!ok) ++failedCalls;
    }
}

engine::Task<> HighCCUTest::ConnectAll() {
    std::vector<engine::Task<bool>> tasks;
    tasks.reserve(connections.size());
    for (auto& manager : connections) tasks.push_back(manager->ConnectionTest());
    co_await WaitForAll(std::move(tasks));
    // From here on Update drives the connections whatever the objective, even between objectives.
    allConnected = true;
}

engine::Task<> HighCCUTest::GiveMedals() {
    std::vector<engine::Task<bool>> tasks;
    tasks.reserve(connections.size());
    for (auto& manager : connections) tasks.push_back(manager->AddMedalsTest());
    co_await WaitForAll(std::move(tasks));
}

engine::Task<> HighCCUTest::CollectRookieTest() {
    std::vector<engine::Task<bool>> tasks;
    tasks.reserve(connections.size());
    // Every player claims the same reward. It must be set before CreateConnections, because the
    // constructor also puts its item into each connection's catalogue.
    for (auto& manager : connections) tasks.push_back(manager->UnlockTest(rewardToClaim));
    co_await WaitForAll(std::move(tasks));
}

engine::Task<> HighCCUTest::MatchmakingTest() {
    std::vector<engine::Task<bool>> tasks;
    tasks.reserve(connections.size());
    for (auto& manager : connections) tasks.push_back(manager->MatchmakingTest());
    co_await WaitForAll(std::move(tasks));
}

engine::Task<> HighCCUTest::RunTest(engine::Task<> objective) {
    // failedCalls is a total for the whole run, so the difference belongs to this objective: 3
    // before and 5 after log 2 failures.
    const std::int64_t failedBefore = failedCalls;
    co_await objective;
    if (failedCalls > failedBefore)
        engine::Logger::Error(std::to_string(failedCalls - failedBefore) + " calls failed in " +
                              Name(currentObjective));
    ObjectiveComplete();
}

void HighCCUTest::ObjectiveComplete() {
    engine::Logger::Error(std::string("Objective completed: ") + Name(currentObjective) +
                          " Time taken: " + FormatSpan(Clock::now() - objectiveStart));
    // StatsOf throws on an empty list, so a run without connections skips the statistics.
    if (!connections.empty()) engine::Logger::Error("Stats: " + GetStatsString());
    completed.push_back(currentObjective);
    // Cleared last, since the log line and the completed list still need the objective, and from
    // here a new one is accepted.
    currentObjective = Objective::None;
}

std::string HighCCUTest::GetStatsString() const {
    std::vector<Clock::duration> durations;
    durations.reserve(connections.size());
    for (const auto& manager : connections) durations.push_back(manager->GetDuration());
    return StatsOf(std::move(durations));
}

std::string HighCCUTest::StatsOf(std::vector<Clock::duration> durations) {
    if (durations.empty()) throw std::invalid_argument("No connections to take statistics of");
    // Sorting puts the extremes at the ends and the middle value at size / 2, which is what MEAN
    // prints. Durations of 1, 2, 3 and 10 seconds give MIN 00:00:01, MAX 00:00:10, AVERAGE 4 in
    // plain seconds and MEAN 00:00:03.
    std::ranges::sort(durations);
    double sum = 0;
    for (Clock::duration d : durations) sum += std::chrono::duration<double>(d).count();
    const double average = sum / static_cast<double>(durations.size());
    std::array<char, 64> averageText{};
    std::snprintf(averageText.data(), averageText.size(), "%.7g", average);
    return "MIN: " + FormatSpan(durations.front()) + " MAX: " + FormatSpan(durations.back()) +
           " AVERAGE: " + averageText.data() + " MEAN: " + FormatSpan(durations[durations.size() / 2]);
}

std::string HighCCUTest::FormatSpan(Clock::duration span) {
    using namespace std::chrono;
    const bool negative = span < Clock::duration::zero();
    // Counts in units of 100 nanoseconds, dropping anything finer. The sign is taken off first
    // because remainders of a negative count would each carry their own minus. For 90061.5 seconds
    // the result is 1.01:01:01.5000000.
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(negative ? -span : span);
    const std::int64_t total = ticks.count();
    const std::int64_t fraction = total % 10'000'000;
    const std::int64_t seconds = total / 10'000'000;
    const std::int64_t days = seconds / 86400;
    std::array<char, 64> text{};
    int length = std::snprintf(text.data(), text.size(), "%s", negative ? "-" : "");
    if (days > 0)
        length += std::snprintf(text.data() + length, text.size() - static_cast<std::size_t>(length), "%lld.",
                                static_cast<long long>(days));
    length += std::snprintf(text.data() + length, text.size() - static_cast<std::size_t>(length),
                            "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600 % 24),
                            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    // Whole seconds get no decimals; otherwise the fraction is padded to seven digits, so 50
    // milliseconds, or 500000 units, reads .0500000 and not .5.
    if (fraction != 0)
        std::snprintf(text.data() + length, text.size() - static_cast<std::size_t>(length), ".%07lld",
                      static_cast<long long>(fraction));
    return text.data();
}

std::optional<HighCCUTest::Reward> HighCCUTest::RookieReward(const RewardsList& road) {
    const ItemReward* best = nullptr;
    for (const auto& reward : road.rewards) {
        const auto* item = dynamic_cast<const ItemReward*>(reward.get());
        if (!item || item->unlockMedals > MedalsGiven) continue;
        // The strict comparison keeps the earlier of two rewards with equal thresholds. With
        // thresholds 40, 10 and 60, the 60 is out of reach of the 50 medals given and the 10 wins.
        if (!best || item->unlockMedals < best->unlockMedals) best = item;
    }
    if (!best) return std::nullopt;
    return Reward{best->guid, best->item.guid, best->count};
}

const char* HighCCUTest::Name(Objective objective) {
    switch (objective) {
    case Objective::None:
        return "None";
    case Objective::ConnectAll:
        return "ConnectAll";
    case Objective::GiveMedals:
        return "GiveMedals";
    case Objective::CollectRookie:
        return "CollectRookie";
    case Objective::Matchmaking:
        return "Matchmaking";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Unknown";
}

} // namespace client
