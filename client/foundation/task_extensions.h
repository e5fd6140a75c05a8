#pragma once

#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"

#include <chrono>
#include <functional>

namespace client {

namespace detail {
/// Reports the error of a failed task as an unhandled error of the main thread; cancellations are the
/// normal end of a task whose owner left, and are not reported.
void ReportTaskError(std::exception_ptr error, bool quietly);
} // namespace detail

/// Task helpers used throughout the client.
class TaskExtensions {
public:
    /// Starts nothing and waits for nothing: a failure of `task` is reported once it happens.
    template <class T>
    static void DontWaitForCompletion(const engine::Task<T>& task) {
        RaiseAnyExceptions(task);
    }
    /// Reports a later failure of `task` as an unhandled error on the main thread; success is ignored.
    template <class T>
    static void RaiseAnyExceptions(const engine::Task<T>& task) {
        task.OnDone([task] {
            if (task.Failed() && !task.Cancelled()) detail::ReportTaskError(task.Error(), false);
        });
    }
    /// Writes a later failure of `task` to the log at information level.
    template <class T>
    static void LogAnyExceptions(const engine::Task<T>& task) {
        task.OnDone([task] {
            if (task.Failed() && !task.Cancelled()) detail::ReportTaskError(task.Error(), true);
        });
    }
    /// Completes once `predicate` holds, polled once per frame; at once when it already holds.
    static engine::Task<> WaitUntil(std::function<bool()> predicate) { return engine::WaitUntil(std::move(predicate)); }
    /// Repeats `run` until `until` holds, starting runs at least `every` apart and never two at once. A
    /// failure of `run` or `until` ends the loop and fails the returned task.
    static engine::Task<> RunEvery(std::function<engine::Task<>()> run, std::chrono::milliseconds every,
                                   std::function<bool()> until);
};

} // namespace client
