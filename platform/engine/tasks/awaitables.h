#pragma once

#include "platform/engine/tasks/scheduler.h"
#include "platform/engine/tasks/task.h"

#include <functional>
#include <vector>

namespace engine {

/// Suspends until the task step of the next frame.
class NextFrame : detail::WakeupHolder {
public:
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> frame) {
        wakeup_ = detail::MakeWakeup(frame);
        Scheduler::Require().ResumeNextFrame(wakeup_);
    }
    void await_resume() const {}
};

/// Suspends for `seconds` of scaled frame time, and at least until the next frame.
class Delay : detail::WakeupHolder {
public:
    explicit Delay(double seconds) : seconds_(seconds) {}
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> frame) {
        wakeup_ = detail::MakeWakeup(frame);
        Scheduler& scheduler = Scheduler::Require();
        scheduler.ResumeAt(scheduler.Clock().time + seconds_, wakeup_);
    }
    void await_resume() const {}

private:
    double seconds_;
};

/// Suspends for `seconds` of real time, whatever the time scale, and at least until the next frame.
class DelayRealtime : detail::WakeupHolder {
public:
    explicit DelayRealtime(double seconds) : seconds_(seconds) {}
    bool await_ready() const { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> frame) {
        wakeup_ = detail::MakeWakeup(frame);
        Scheduler& scheduler = Scheduler::Require();
        scheduler.ResumeAtRealtime(scheduler.Clock().unscaledTime + seconds_, wakeup_);
    }
    void await_resume() const {}

private:
    double seconds_;
};

/// Finishes once `condition` holds: at once if it already does, else at the task step of the first frame in
/// which it does. An exception of the condition fails the task.
Task<> WaitUntil(std::function<bool()> condition);

/// Finishes when every task has finished; then fails with the first error among them, if any.
Task<> WhenAll(std::vector<Task<>> tasks);

/// Finishes with the index of the first of `tasks` to finish, successfully or not (at once if one has).
Task<std::size_t> WhenAny(std::vector<Task<>> tasks);

/// Runs `function` on the main thread after `seconds`; the call belongs to no component.
DelayedCall CallLater(double seconds, std::function<void()> function);

} // namespace engine
