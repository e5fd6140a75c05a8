#pragma once

#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task_owner.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace engine {

/// The error of a task whose coroutine was destroyed before it finished, because its owner went away.
class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("The task's owner is gone") {}
};

namespace detail {

/// One pending resumption of a suspended coroutine; it fires at most once, and never after its owner closed.
struct Wakeup {
    std::coroutine_handle<> frame;
    TaskOwner* owner = nullptr;
    std::weak_ptr<const bool> ownerAlive;
    bool cancelled = false;

    /// Resumes the coroutine unless cancelled or ownerless; returns whether it ran.
    bool Fire();
};

/// Hands `wakeup` to the running world's task step, or fires it now when no world runs.
void FireLater(std::shared_ptr<Wakeup> wakeup);
/// Logs the error of a failed task that nobody awaited or read.
void ReportUnobservedError(std::exception_ptr error);

struct TaskStateBase {
    bool done = false;
    bool observed = false;
    bool cancelled = false;
    std::exception_ptr error;
    std::vector<std::shared_ptr<Wakeup>> waiters;
    std::vector<std::function<void()>> callbacks;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (error && !observed && !cancelled) ReportUnobservedError(error);
    }
    /// Marks the task done and wakes its awaiters: now, or at the next task step when `later`.
    void Finish(bool later) {
        done = true;
        auto wakeups = std::move(waiters);
        auto calls = std::move(callbacks);
        for (auto& wakeup : wakeups) {
            if (later) {
                FireLater(wakeup);
            } else {
                wakeup->Fire();
            }
        }
        for (auto& call : calls) call();
    }
    void Rethrow() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;

    /// The value the task finished with; throws std::logic_error for a task that finished without one.
    T Value() const {
        if (!value) throw std::logic_error("The task finished without a value");
        return *value;
    }
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class P>
std::shared_ptr<Wakeup> MakeWakeup(std::coroutine_handle<P> frame);

/// Registration of a coroutine with its owner; shared by all task promises.
class PromiseBase {
public:
    PromiseBase() : PromiseBase(TaskOwner::Current()) {}
    /// Member coroutines of a component (and functions whose first argument is one) belong to it.
    template <class Self, class... Rest>
        requires requires(Self& self) {
            { self.Tasks() } -> std::same_as<TaskOwner&>;
        }
    explicit PromiseBase(Self& self, Rest&...) : PromiseBase(&self.Tasks()) {}
    template <class First, class... Rest>
    explicit PromiseBase(First&, Rest&...) : PromiseBase(TaskOwner::Current()) {}
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
        if (owner_) owner_->Remove(place_);
    }

    TaskOwner* Owner() const { return owner_; }
    std::weak_ptr<const bool> OwnerAlive() const { return ownerAlive_; }

protected:
    void Register(std::coroutine_handle<> frame) {
        if (owner_) place_ = owner_->Add(frame);
    }

private:
    explicit PromiseBase(TaskOwner* owner) : owner_(owner) {
        if (owner_) ownerAlive_ = owner_->Watch();
    }

    TaskOwner* owner_ = nullptr;
    std::weak_ptr<const bool> ownerAlive_;
    TaskOwner::FrameList::iterator place_;
};

template <class P>
std::shared_ptr<Wakeup> MakeWakeup(std::coroutine_handle<P> frame) {
    auto wakeup = std::make_shared<Wakeup>();
    wakeup->frame = frame;
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        wakeup->owner = frame.promise().Owner();
        wakeup->ownerAlive = frame.promise().OwnerAlive();
    }
    return wakeup;
}

template <class T, class Promise>
struct PromiseReturn {
    void return_value(T value) { static_cast<Promise*>(this)->state->value.emplace(std::move(value)); }

private:
    PromiseReturn() = default;
    friend Promise;
};
template <class Promise>
struct PromiseReturn<void, Promise> {
    void return_void() {}
};

/// Suspends a scheduler awaitable and cancels its resumption if the waiting coroutine is destroyed.
class WakeupHolder {
public:
    WakeupHolder() = default;
    WakeupHolder(WakeupHolder&& other) noexcept : wakeup_(std::move(other.wakeup_)) {}
    WakeupHolder& operator=(WakeupHolder&&) = delete;
    ~WakeupHolder() {
        if (wakeup_) wakeup_->cancelled = true;
    }

protected:
    std::shared_ptr<Wakeup> wakeup_;
};

} // namespace detail

/// The result of a coroutine that starts at once and resumes on the main thread. Any number of coroutines may
/// await it; each gets a copy of the value or the error. The coroutine belongs to a `TaskOwner` (see
/// `TaskOwner::Current`) and is destroyed with it, and a failure nobody observed is logged.
template <class T = void>
class [[nodiscard]] Task {
public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::PromiseBase, detail::PromiseReturn<T, promise_type> {
        using detail::PromiseBase::PromiseBase;

        std::shared_ptr<State> state = std::make_shared<State>();
        bool finished = false;

        Task get_return_object() {
            Register(std::coroutine_handle<promise_type>::from_promise(*this));
            return Task(state);
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                void await_suspend(std::coroutine_handle<promise_type> frame) noexcept {
                    std::shared_ptr<State> finishedState = frame.promise().state;
                    frame.promise().finished = true;
                    frame.destroy();
                    finishedState->Finish(false);
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void unhandled_exception() { state->error = std::current_exception(); }
        ~promise_type() {
            if (finished) return;
            state->cancelled = true;
            state->error = std::make_exception_ptr(TaskCancelled());
            state->Finish(true);
        }
    };

    Task() = default;

    /// A task that has already failed with `error`.
    static Task FromError(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->error = std::move(error);
        state->done = true;
        return Task(state);
    }

    /// A task over `state`, which its producer finishes (see `TaskSource`).
    static Task FromState(std::shared_ptr<State> state) { return Task(std::move(state)); }

    bool Valid() const { return state_ != nullptr; }
    bool Done() const { return state_ && state_->done; }
    /// Whether the task failed; asking counts as observing the error.
    bool Failed() const {
        if (!Done()) return false;
        state_->observed = true;
        return state_->error != nullptr;
    }
    bool Cancelled() const { return Done() && state_->cancelled; }
    /// The error of a failed task, else null; reading it counts as observing it.
    std::exception_ptr Error() const {
        if (!state_) return nullptr;
        state_->observed = true;
        return state_->error;
    }
    /// The value of a finished task; rethrows its error, and throws `std::logic_error` while it runs.
    T Result() const {
        if (!Done()) throw std::logic_error("The task has not finished");
        state_->Rethrow();
        if constexpr (!std::is_void_v<T>) return state_->Value();
    }
    /// Calls `callback` on the main thread once the task is done (at once if it is).
    void OnDone(std::function<void()> callback) const {
        if (Done()) {
            callback();
        } else {
            state_->callbacks.push_back(std::move(callback));
        }
    }

    class Awaiter : public detail::WakeupHolder {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        bool await_ready() const { return state_->done; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> frame) {
            wakeup_ = detail::MakeWakeup(frame);
            state_->waiters.push_back(wakeup_);
        }
        T await_resume() {
            state_->Rethrow();
            if constexpr (!std::is_void_v<T>) return state_->Value();
        }

    private:
        std::shared_ptr<State> state_;
    };

    Awaiter operator co_await() const {
        if (!state_) throw std::logic_error("Awaiting an empty task");
        return Awaiter(state_);
    }

private:
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

} // namespace engine
