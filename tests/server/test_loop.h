#pragma once

#include "platform/kit/executor.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace servertest {

/// The test's stand-in for the engine's main thread: completions are posted here and run by `RunUntil`,
/// which waits on the queue (never sleeps) and gives up after a deadline.
class TestLoop {
public:
    kit::Executor Executor() {
        return [this](std::function<void()> task) {
            // Notified under the lock, so that the destructor (which takes it) never ends mid-post.
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ready_.notify_one();
        };
    }

    TestLoop() = default;
    ~TestLoop() { std::lock_guard lock(mutex_); }
    TestLoop(const TestLoop&) = delete;
    TestLoop& operator=(const TestLoop&) = delete;

    /// Runs posted tasks until `done()` holds; false when the deadline passed first.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                if (!ready_.wait_until(lock, deadline, [&] { return !tasks_.empty(); })) return done();
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
        return true;
    }

    /// Runs the loop until `call` has given its result, and gives it.
    template <class T, class Call>
    T Await(Call call) {
        std::optional<T> result;
        call([&](T value) { result = std::move(value); });
        RunUntil([&] { return result.has_value(); });
        if (!result) throw std::runtime_error("No answer before the deadline");
        return std::move(*result);
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace servertest
