/*
 * Queues suspended coroutines and delayed calls, and runs the due ones in RunStep. Awaitables and
 * cancelled tasks put wakeups in timed_ or soon_, and CallLater puts timers in timers_. A step
 * moves due work into local lists before running it, so that the code it runs may queue more. One
 * counter numbers timed entries and timers, which settles ties between equal due times. Schedulers
 * nest on a thread: each becomes current and its destructor restores the previous one, so they
 * must end in reverse order of creation.
 */
#include "platform/engine/tasks/scheduler.h"

#include "platform/engine/platform/logger.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

thread_local Scheduler* current = nullptr;

} // namespace

namespace detail {

bool Wakeup::Fire() {
    if (cancelled) return false;
    if (owner && !IsAlive(ownerAlive)) return false;
    // Marked before the resume, so that a second Fire, even one made from inside the coroutine,
    // returns false.
    cancelled = true;
    // Tasks that the resumed coroutine starts join its owner.
    TaskOwnerScope scope(owner);
    frame.resume();
    return true;
}

void FireLater(std::shared_ptr<Wakeup> wakeup) {
    if (Scheduler* scheduler = Scheduler::Current()) {
        scheduler->ResumeSoon(std::move(wakeup));
    } else {
        wakeup->Fire();
    }
}

void ReportUnobservedError(std::exception_ptr error) {
    Logger::Exception("Unobserved task error", std::move(error));
}

} // namespace detail

Scheduler::Scheduler(const FrameClock& clock) : clock_(clock), previous_(current) {
    current = this;
    TaskOwner::SetFallback(&root_);
}

Scheduler::~Scheduler() {
    // Destroying the root's coroutines finishes their tasks, which queues the waiters through
    // FireLater while this scheduler is still current; the queues are therefore cleared
    // afterwards.
    root_.EndAll();
    soon_.clear();
    timed_.clear();
    timers_.clear();
    current = previous_;
    TaskOwner::SetFallback(previous_ ? &previous_->root_ : nullptr);
}

Scheduler* Scheduler::Current() {
    return current;
}

Scheduler& Scheduler::Require() {
    if (!current) throw std::logic_error("No world runs on this thread");
    return *current;
}

void Scheduler::ResumeNextFrame(std::shared_ptr<detail::Wakeup> wakeup) {
    timed_.push_back(Timed{clock_.time, clock_.frameCount, ++sequence_, std::move(wakeup)});
}

void Scheduler::ResumeAt(double time, std::shared_ptr<detail::Wakeup> wakeup) {
    timed_.push_back(Timed{time, clock_.frameCount, ++sequence_, std::move(wakeup)});
}

void Scheduler::ResumeAtRealtime(double time, std::shared_ptr<detail::Wakeup> wakeup) {
    timed_.push_back(Timed{time, clock_.frameCount, ++sequence_, std::move(wakeup), true});
}

void Scheduler::ResumeSoon(std::shared_ptr<detail::Wakeup> wakeup) {
    soon_.push_back(std::move(wakeup));
}

DelayedCall Scheduler::CallLater(double seconds, std::function<void()> function, std::weak_ptr<const bool> ownerAlive,
                                 bool owned) {
    auto timer = std::make_shared<detail::Timer>();
    timer->due = clock_.time + std::max(0.0, seconds);
    timer->function = std::move(function);
    timer->ownerAlive = std::move(ownerAlive);
    timer->owned = owned;
    timer->sequence = ++sequence_;
    timers_.push_back(timer);
    return DelayedCall(timer);
}

void Scheduler::RunStep() {
    // The exchange empties soon_ first, so wakeups queued while these run wait for the next step.
    for (auto& wakeup : std::exchange(soon_, {})) wakeup->Fire();

    std::vector<Timed> due;
    std::erase_if(timed_, [&](Timed& entry) {
        if (entry.wakeup->cancelled) return true;
        const double now = entry.realtime ? clock_.unscaledTime : clock_.time;
        // An entry made in frame 10 stays queued until frame 11 even when its due time has already
        // come.
        if (entry.afterFrame >= clock_.frameCount || entry.due > now) return false;
        due.push_back(std::move(entry));
        return true;
    });
    std::sort(due.begin(), due.end(),
              [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
    for (auto& entry : due) entry.wakeup->Fire();

    std::vector<std::shared_ptr<detail::Timer>> dueTimers;
    std::erase_if(timers_, [&](const std::shared_ptr<detail::Timer>& timer) {
        if (timer->cancelled || (timer->owned && !IsAlive(timer->ownerAlive))) return true;
        if (timer->due > clock_.time) return false;
        dueTimers.push_back(timer);
        return true;
    });
    std::sort(dueTimers.begin(), dueTimers.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (auto& timer : dueTimers) {
        // Checked again because an earlier call in this loop may have cancelled this timer or
        // ended its owner.
        if (timer->cancelled || (timer->owned && !IsAlive(timer->ownerAlive))) continue;
        timer->fired = true;
        try {
            timer->function();
        } catch (...) {
            Logger::Exception("Error in delayed call", std::current_exception());
        }
    }
}

} // namespace engine
