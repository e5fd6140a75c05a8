#pragma once

#include "platform/engine/platform/frame_clock.h"
#include "platform/engine/tasks/delayed_call.h"
#include "platform/engine/tasks/task.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Resumes coroutines and runs delayed calls on the main thread at the task step of each frame. One scheduler
/// is current on a thread at a time (the world's); it owns the coroutines that no component owns. It takes no
/// work from other threads: that reaches the main thread through the executor a library is given (the client's
/// `MainThreadTaskQueue`).
class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The scheduler of this thread, or null.
    static Scheduler* Current();
    /// The scheduler of this thread; throws `std::logic_error` when there is none.
    static Scheduler& Require();

    /// Fires `wakeup` at the task step of a later frame than this one.
    void ResumeNextFrame(std::shared_ptr<detail::Wakeup> wakeup);
    /// Fires `wakeup` at the first task step at or after scaled time `time` (seconds), never this frame.
    void ResumeAt(double time, std::shared_ptr<detail::Wakeup> wakeup);
    /// Fires `wakeup` at the first task step at or after real time `time` (the clock's unscaled time).
    void ResumeAtRealtime(double time, std::shared_ptr<detail::Wakeup> wakeup);
    /// Fires `wakeup` at the next task step (this frame's if it has not run yet).
    void ResumeSoon(std::shared_ptr<detail::Wakeup> wakeup);
    /// Runs `function` after `seconds` of scaled time, unless cancelled or `ownerAlive` ends first.
    DelayedCall CallLater(double seconds, std::function<void()> function, std::weak_ptr<const bool> ownerAlive,
                          bool owned);
    /// The task step: coroutines woken soon, then due coroutines and due delayed calls, in that order.
    void RunStep();
    TaskOwner& RootOwner() { return root_; }
    const FrameClock& Clock() const { return clock_; }

private:
    struct Timed {
        double due;
        std::uint64_t afterFrame;
        std::uint64_t sequence;
        std::shared_ptr<detail::Wakeup> wakeup;
        bool realtime = false;
    };

    const FrameClock& clock_;
    Scheduler* previous_;
    TaskOwner root_;
    std::vector<std::shared_ptr<detail::Wakeup>> soon_;
    std::vector<Timed> timed_;
    std::vector<std::shared_ptr<detail::Timer>> timers_;
    std::uint64_t sequence_ = 0;
};

} // namespace engine
