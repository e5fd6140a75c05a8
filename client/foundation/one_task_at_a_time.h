#pragma once

#include "platform/engine/tasks/task.h"

#include <functional>
#include <type_traits>

namespace client {

/// Keeps one kind of operation from running twice at once. Embedded by value in its owning service; main
/// thread only. Calls queued behind a running operation resume in order, and each starts its own.
template <class T = void>
class OneTaskAtATime {
public:
    using Run = std::function<engine::Task<T>()>;

    /// Waits for the running operation (its failure ends this call without calling `run`), then starts `run`
    /// and gives its result. With nothing running, `run` starts before this returns.
    engine::Task<T> Enqueue(Run run) {
        while (IsRunning()) {
            engine::Task<T> waited = running_;
            co_await waited;
        }
        engine::Task<T> started = run();
        running_ = started;
        co_return co_await started;
    }
    /// Joins the running operation when there is one (never calling `run`), else starts `run`.
    engine::Task<T> EnqueueOrWait(Run run) {
        engine::Task<T> joined = IsRunning() ? running_ : (running_ = run());
        co_return co_await joined;
    }
    /// Completes when the running operation has; fails with its error.
    engine::Task<> WaitIfRunning() {
        if (!IsRunning()) co_return;
        engine::Task<T> waited = running_;
        co_await waited;
    }
    bool IsRunning() const { return running_.Valid() && !running_.Done(); }

private:
    engine::Task<T> running_;
};

} // namespace client
