#pragma once

#include <functional>

namespace client {

/// A value together with the change computed at its last update.
template <class S, class C>
class WithDiff {
public:
    using Diff = std::function<C(const S& previous, const S& next)>;

    explicit WithDiff(Diff diff) : diff_(std::move(diff)) {}
    WithDiff(S init, Diff diff) : diff_(std::move(diff)), currentState_(std::move(init)) {}

    /// Computes the change from the current state to `next`, keeps both and gives the change.
    const C& Change(S next) {
        C change = diff_(currentState_, next);
        currentState_ = std::move(next);
        lastChange_ = std::move(change);
        return lastChange_;
    }
    const S& CurrentState() const { return currentState_; }
    const C& LastChange() const { return lastChange_; }

private:
    Diff diff_;
    S currentState_{};
    C lastChange_{};
};

} // namespace client
