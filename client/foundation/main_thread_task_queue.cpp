#include "client/foundation/main_thread_task_queue.h"

#include "client/foundation/task_extensions.h"

namespace client {

std::mutex MainThreadTaskQueue::mutex_;
MainThreadTaskQueue* MainThreadTaskQueue::registered_ = nullptr;

void MainThreadTaskQueue::EnqueueTask(Factory factory) {
    {
        std::scoped_lock lock(mutex_);
        if (registered_) {
            registered_->list_.push_back(std::move(factory));
            return;
        }
    }
    engine::Logger::Error("TaskExecution: No singleton in the scene.");
}

void MainThreadTaskQueue::OnCreate() {
    Singleton::OnCreate();
    if (Instance() != this) return;
    std::scoped_lock lock(mutex_);
    registered_ = this;
}

void MainThreadTaskQueue::OnDestroy() {
    {
        std::scoped_lock lock(mutex_);
        if (registered_ == this) registered_ = nullptr;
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
