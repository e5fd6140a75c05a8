#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct Timer {
    double due = 0;
    std::uint64_t sequence = 0;
    std::function<void()> function;
    std::weak_ptr<const bool> ownerAlive;
    bool owned = false;
    bool cancelled = false;
    bool fired = false;
};
} // namespace detail

/// A call planned for a later frame; cancelling it (or the end of its owner) means it never runs. Dropping
/// the handle leaves the call planned.
class DelayedCall {
public:
    DelayedCall() = default;
    explicit DelayedCall(std::shared_ptr<detail::Timer> timer) : timer_(std::move(timer)) {}

    void Cancel() {
        if (timer_) timer_->cancelled = true;
    }
    /// True until the call has run or been cancelled.
    bool Pending() const { return timer_ && !timer_->cancelled && !timer_->fired; }
    std::weak_ptr<detail::Timer> Timer() const { return timer_; }

private:
    std::shared_ptr<detail::Timer> timer_;
};

} // namespace engine
