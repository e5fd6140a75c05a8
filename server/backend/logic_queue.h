#pragma once

#include "server/backend/database.h"

#include <boost/asio/any_io_executor.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace server {

/// The server's game logic runs on one strand, in rounds. A round takes every piece of work that arrived while
/// the last one ran and runs it inside one database transaction, so that a hundred grants share one sync; what
/// the round says to clients (its answers and live frames) leaves only once that transaction is on disk, so that
/// an acknowledged write survives a killed process. Work may be posted from any thread.
class LogicQueue {
public:
    /// Work posted but not yet started; above this a new request is refused at once (a bound on the memory the
    /// waiting requests hold: the age below is what refuses under a plain overload).
    static constexpr std::size_t MaxWaiting = 65536;
    /// A request that waited longer than this was given up by its client (whose time-out is 10 s): it is
    /// answered with a refusal instead of being worked on.
    static constexpr std::chrono::milliseconds MaxWait{4000};
    /// At most this many pieces of work in one round, so that a round's answers do not wait too long.
    static constexpr std::size_t MaxRound = 512;

    /// `db` is the database whose writes each round groups; none runs rounds without a transaction.
    LogicQueue(boost::asio::any_io_executor strand, Database* db);
    LogicQueue(const LogicQueue&) = delete;
    LogicQueue& operator=(const LogicQueue&) = delete;

    /// Runs `work` in a coming round.
    void Post(std::function<void()> work);
    /// From work in a round: runs `send` after the round's commit, with whether it committed. Outside a round
    /// it runs at once, as committed.
    void AfterCommit(std::function<void(bool committed)> send);
    /// Pieces of work posted and not yet started.
    [[nodiscard]] std::size_t Waiting() const { return waiting_.load(std::memory_order_relaxed); }
    /// Counts a request refused before it reached the queue.
    void Refused() { refused_.fetch_add(1, std::memory_order_relaxed); }

    /// What the strand did since the start: rounds, pieces of work, refusals, and the time spent working and
    /// committing.
    struct Totals {
        std::uint64_t rounds = 0;
        std::uint64_t work = 0;
        std::uint64_t refused = 0;
        std::chrono::nanoseconds working{0};
        std::chrono::nanoseconds committing{0};
    };
    [[nodiscard]] Totals Sum() const;
    [[nodiscard]] const boost::asio::any_io_executor& Strand() const { return strand_; }

private:
    void Round();

    boost::asio::any_io_executor strand_;
    Database* db_;
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    bool scheduled_ = false;
    bool inRound_ = false;
    std::vector<std::function<void(bool)>> outbox_;
    std::atomic<std::size_t> waiting_{0};
    std::atomic<std::uint64_t> rounds_{0};
    std::atomic<std::uint64_t> work_{0};
    std::atomic<std::uint64_t> refused_{0};
    std::atomic<std::int64_t> workingNs_{0};
    std::atomic<std::int64_t> committingNs_{0};
};

} // namespace server
