/*
 * Moves work from any thread to the main thread's update through a mutex-guarded list. EnqueueTask
 * appends to the installed queue, and Update takes the whole list and starts each entry. OnCreate
 * and OnDestroy install and remove the queue under the same mutex.
 */
#include "client/foundation/main_thread_task_queue.h"

#include "client/foundation/task_extensions.h"

namespace client {
namespace {

engine::Task<> RunNow(std::function<void()> work) {
    work();
    co_return;
}

} // namespace

std::mutex MainThreadTaskQueue::mutex_;

void MainThreadTaskQueue::EnqueueTask(Factory factory) {
    {
        // Held over both the lookup and the push, so OnDestroy cannot take the queue out between
        // them.
        std::scoped_lock lock(mutex_);
        if (MainThreadTaskQueue* queue = Get()) {
            queue->list_.push_back(std::move(factory));
            return;
        }
    }
    engine::Logger::Error("TaskExecution: No singleton in the scene.");
}

kit::Executor MainThreadTaskQueue::Executor() {
    return [](std::function<void()> work) { EnqueueTask([work = std::move(work)] { return RunNow(work); }); };
}

void MainThreadTaskQueue::OnCreate() {
    Singleton::OnCreate();
    // A second instance stops here and leaves the first one installed.
    if (Instance() != this) return;
    std::scoped_lock lock(mutex_);
    Set(this);
}

void MainThreadTaskQueue::OnDestroy() {
    {
        std::scoped_lock lock(mutex_);
        Remove(this);
    }
    Singleton::OnDestroy();
}

void MainThreadTaskQueue::Update() {
    std::vector<Factory> due;
    {
        std::scoped_lock lock(mutex_);
        due.swap(list_);
    }
    for (Factory& factory : due) {
        try {
            TaskExtensions::DontWaitForCompletion(factory());
        } catch (...) {
            engine::Logger::Exception("Unhandled error in a queued task", std::current_exception());
        }
    }
}

} // namespace client
