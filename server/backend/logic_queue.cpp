/*
 * Collects work posted from other threads and runs it on one strand in rounds, with one database
 * transaction around each round when a database is given. Post fills a list under the mutex and
 * schedules Round only if none is pending; Round takes its share, runs it, commits, then delivers
 * what AfterCommit held back. The mutex guards the posted list and the scheduled flag, while the
 * round flag and the outbox have no lock and belong to the strand.
 */
#include "server/backend/logic_queue.h"

#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <iterator>
#include <utility>

namespace server {

LogicQueue::LogicQueue(boost::asio::any_io_executor strand, Database* db) : strand_(std::move(strand)), db_(db) {}

void LogicQueue::Post(std::function<void()> work) {
    // Counted before the work becomes visible to Round, whose subtraction could otherwise come
    // first and wrap the unsigned count.
    waiting_.fetch_add(1, std::memory_order_relaxed);
    std::scoped_lock lock(mutex_);
    posted_.push_back(std::move(work));
    if (std::exchange(scheduled_, true)) return;
    boost::asio::post(strand_, [this] { Round(); });
}

void LogicQueue::AfterCommit(std::function<void(bool)> send) {
    if (!inRound_) return send(true);
    outbox_.push_back(std::move(send));
}

LogicQueue::Totals LogicQueue::Sum() const {
    Totals totals;
    totals.rounds = rounds_.load(std::memory_order_relaxed);
    totals.work = work_.load(std::memory_order_relaxed);
    totals.refused = refused_.load(std::memory_order_relaxed);
    totals.working = std::chrono::nanoseconds(workingNs_.load(std::memory_order_relaxed));
    totals.committing = std::chrono::nanoseconds(committingNs_.load(std::memory_order_relaxed));
    return totals;
}

void LogicQueue::Round() {
    std::vector<std::function<void()>> round;
    {
        std::scoped_lock lock(mutex_);
        // With 1300 pieces waiting, three rounds take 512, 512 and 276.
        if (posted_.size() <= MaxRound) {
            round.swap(posted_);
        } else {
            round.assign(std::make_move_iterator(posted_.begin()), std::make_move_iterator(posted_.begin() + MaxRound));
            posted_.erase(posted_.begin(), posted_.begin() + MaxRound);
        }
    }
    waiting_.fetch_sub(round.size(), std::memory_order_relaxed);
    const auto started = std::chrono::steady_clock::now();
    inRound_ = true;
    bool open = false;
    if (db_) {
        try {
            db_->BeginBatch();
            open = true;
        } catch (const std::exception& error) {
            spdlog::error("A round could not open its transaction: {}", error.what());
        }
    }
    for (auto& work : round) {
        try {
            work();
        } catch (const std::exception& error) {
            spdlog::error("The server's logic failed: {}", error.what());
        }
    }
    bool committed = true;
    const auto worked = std::chrono::steady_clock::now();
    if (open) {
        try {
            db_->CommitBatch();
        } catch (const std::exception& error) {
            committed = false;
            spdlog::error("A round's writes could not be committed: {}", error.what());
            try {
                db_->RollbackBatch();
            } catch (const std::exception& rollback) {
                spdlog::error("A round could not be rolled back: {}", rollback.what());
            }
        }
    }
    // Cleared before the outbox runs, so that a send which calls AfterCommit is served at once
    // instead of waiting for another round.
    inRound_ = false;
    const auto done = std::chrono::steady_clock::now();
    rounds_.fetch_add(1, std::memory_order_relaxed);
    work_.fetch_add(round.size(), std::memory_order_relaxed);
    workingNs_.fetch_add((worked - started).count(), std::memory_order_relaxed);
    committingNs_.fetch_add((done - worked).count(), std::memory_order_relaxed);
    auto outbox = std::move(outbox_);
    outbox_.clear();
    for (auto& send : outbox) send(committed);
    // Checking and clearing under Post's lock leaves no gap in which new work sees a scheduled
    // round that will never come.
    std::scoped_lock lock(mutex_);
    if (posted_.empty()) {
        scheduled_ = false;
        return;
    }
    boost::asio::post(strand_, [this] { Round(); });
}

} // namespace server
