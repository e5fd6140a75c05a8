#pragma once

#include "platform/engine/tasks/scheduler.h"
#include "platform/engine/tasks/task.h"

#include <atomic>
#include <memory>

namespace engine {

/// The producing side of a task that another thread (a socket, a download) completes. Made on the main
/// thread; `SetResult` and `SetError` may be called from any thread, and the task finishes on the main thread:
/// at once when called there, else at the next task step. Only the first completion counts.
template <class T = void>
class TaskSource {
public:
    TaskSource() : shared_(std::make_shared<Shared>()) { shared_->mailbox = Scheduler::Require().Mailbox(); }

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
        std::shared_ptr<MainThreadMailbox> mailbox;
        std::atomic<bool> completed = false;
    };

    template <class Fill>
    void Complete(Fill fill) {
        if (shared_->completed.exchange(true)) return;
        auto finish = [state = shared_->state, fill = std::move(fill)]() mutable {
            fill(*state);
            state->Finish(false);
        };
        Scheduler* scheduler = Scheduler::Current();
        if (scheduler && scheduler->Mailbox() == shared_->mailbox) {
            finish();
        } else {
            shared_->mailbox->Post(std::move(finish));
        }
    }

    std::shared_ptr<Shared> shared_;
};

} // namespace engine
