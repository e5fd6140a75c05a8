#pragma once

#include "client/foundation/seam_slot.h"
#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"
#include "platform/kit/executor.h"

#include <functional>
#include <mutex>
#include <vector>

namespace client {

/// The client's one way to hand work from other threads to the main thread. Every library that completes work on
/// a thread of its own is given `Executor`: the backend client's replies and its socket's events, the remote
/// configuration, rooms, the relay, the SDKs and host lookups; the engine's tasks take no work from other threads.
/// Factories queued from any thread run in order at the next update of the installed queue; each starts an
/// operation and gives its task, which is not waited for. The list is swapped out under the lock and run outside
/// it, so a factory may queue more work (it runs a frame later) and one that fails is reported while the others
/// still run.
///
/// Work is never dropped in silence: queueing while no queue is installed (before the services are made, or once
/// they are gone) is a programming fault, reported on the log as the error "TaskExecution: No singleton in the
/// scene." without running the work.
class MainThreadTaskQueue : public Singleton<MainThreadTaskQueue>, public SeamSlot<MainThreadTaskQueue> {
public:
    using Factory = std::function<engine::Task<>()>;

    /// Queues `factory`. Callable from any thread.
    static void EnqueueTask(Factory factory);
    /// The executor that queues each completion it is given as a factory that runs it.
    static kit::Executor Executor();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    /// Guards the installed queue's list and its installing and taking out.
    static std::mutex mutex_;
    std::vector<Factory> list_;
};

} // namespace client
