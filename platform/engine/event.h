#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

/// Ends one subscription when destroyed or reset. It may outlive the event it came from.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Unsubscribes now; later calls do nothing.
    void Reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    bool Active() const { return cancel_ != nullptr; }

private:
    std::function<void()> cancel_;
};

/// A list of handlers raised in the order they subscribed. Subscribing and unsubscribing may happen from any
/// thread and from inside a handler: a handler removed during a raise is not called afterwards, one added
/// during a raise is called from the next raise on. Exceptions of a handler propagate to the raiser.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds `handler`; it stays subscribed while the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
        auto entry = std::make_shared<Handler>(std::move(handler));
        {
            std::scoped_lock lock(state_->mutex);
            state_->handlers.push_back(entry);
        }
        return Subscription([weakState = std::weak_ptr<State>(state_), entry] {
            entry->removed = true;
            if (auto state = weakState.lock()) {
                std::scoped_lock lock(state->mutex);
                std::erase(state->handlers, entry);
            }
        });
    }

    /// Calls every current handler with `args`; runs on the caller's thread.
    void Raise(const Args&... args) const {
        std::vector<std::shared_ptr<Handler>> handlers;
        {
            std::scoped_lock lock(state_->mutex);
            handlers = state_->handlers;
        }
        for (const auto& handler : handlers)
            if (!handler->removed) handler->function(args...);
    }

    bool HasSubscribers() const {
        std::scoped_lock lock(state_->mutex);
        return !state_->handlers.empty();
    }

private:
    struct Handler {
        explicit Handler(std::function<void(Args...)> f) : function(std::move(f)) {}
        std::function<void(Args...)> function;
        std::atomic<bool> removed = false;
    };
    struct State {
        std::mutex mutex;
        std::vector<std::shared_ptr<Handler>> handlers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace engine
