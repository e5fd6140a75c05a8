#pragma once

#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/task.h"

#include <memory>
#include <thread>
#include <utility>

namespace engine {

/// The producing side of a task that the main thread finishes by hand: a completion callback, a test.
/// `SetResult` and `SetError` finish the task at once, and only the first completion counts. They belong to the
/// thread that made the source: work from another thread (a socket's reply, a lookup) reaches it only through
/// the executor its library was given, which runs it on the main thread. A completion from another thread is a
/// programming fault: it is reported on the log as an error and does not finish the task.
template <class T = void>
class TaskSource {
public:
    TaskSource() : shared_(std::make_shared<Shared>()) {}

    Task<T> GetTask() const { return Task<T>::FromState(shared_->state); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        Complete(
            [value = std::move(value)](detail::TaskState<T>& state) mutable { state.value.emplace(std::move(value)); });
    }
    template <class U = T>
        requires std::is_void_v<U>
    void SetResult() {
        Complete([](detail::TaskState<T>&) {});
    }
    void SetError(const std::exception_ptr& error) {
        Complete([error](detail::TaskState<T>& state) { state.error = error; });
    }

private:
    struct Shared {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        std::thread::id thread = std::this_thread::get_id();
        bool completed = false;
    };

    template <class Fill>
    void Complete(Fill&& fill) {
        if (std::this_thread::get_id() != shared_->thread) {
            Logger::Error("A task source was completed off the thread that made it; the completion is ignored.");
            return;
        }
        if (std::exchange(shared_->completed, true)) return;
        fill(*shared_->state);
        shared_->state->Finish(false);
    }

    std::shared_ptr<Shared> shared_;
};

} // namespace engine
