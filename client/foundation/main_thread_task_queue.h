#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"

#include <functional>
#include <mutex>
#include <vector>

namespace client {

/// Hands work from other threads to the main thread. Factories queued from any thread run in order at the
/// next update of the registered queue; each starts an operation and gives its task, which is not waited
/// for. The list is swapped out under the lock and run outside it, so a factory may queue more work (it runs
/// a frame later) and one that fails is reported while the others still run.
class MainThreadTaskQueue : public Singleton<MainThreadTaskQueue> {
public:
    using Factory = std::function<engine::Task<>()>;

    /// Queues `factory`; without a registered queue logs "TaskExecution: No singleton in the scene." and
    /// drops it. Callable from any thread.
    static void EnqueueTask(Factory factory);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    static std::mutex mutex_;
    static MainThreadTaskQueue* registered_;
    std::vector<Factory> list_;
};

} // namespace client
