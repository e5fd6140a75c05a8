#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

/// Where an SDK runs its callbacks. On phones the vendor SDKs answer later and on their own threads; the
/// desktop forms answer through an executor so that the game sees the same asynchrony.
class Executor {
public:
    virtual ~Executor() = default;
    /// Runs `task` later, never inside this call. May be called from any thread.
    virtual void Post(std::function<void()> task) = 0;
};

/// Holds posted tasks until `RunPending`, which the game calls once per rendered frame; tasks posted while it
/// runs wait for the next frame.
class FrameExecutor final : public Executor {
public:
    void Post(std::function<void()> task) override;
    /// Runs the tasks posted before this call, in posting order; returns how many ran.
    std::size_t RunPending();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace sdk
