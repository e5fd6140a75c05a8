/*
 * Builds waiting and combining helpers out of frame waits, task callbacks and the current
 * scheduler.
 */
#include "platform/engine/tasks/awaitables.h"

#include "platform/engine/tasks/task_source.h"

namespace engine {

Task<> WaitUntil(std::function<bool()> condition) {
    while (!condition()) co_await NextFrame();
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    // The tasks were started before this call, so awaiting them in turn adds no delay; the error
    // kept is the first in list order.
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    TaskSource<std::size_t> first;
    // Later finishers also call SetResult, but the source ignores every completion after the
    // first.
    for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].OnDone([first, i]() mutable { first.SetResult(i); });
    return first.GetTask();
}

DelayedCall CallLater(double seconds, std::function<void()> function) {
    return Scheduler::Require().CallLater(seconds, std::move(function), {}, false);
}

} // namespace engine
