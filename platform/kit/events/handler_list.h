#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {

/// Ends one subscription when it is destroyed or reset. It may outlive its list.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    /// Unsubscribes now; later calls do nothing.
    void Reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }
    [[nodiscard]] bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

/// An ordered list of handlers, the one publish-subscribe list of every layer (the simulation's events, the
/// engine's components and widgets, the client's callbacks), raised in the order the handlers subscribed.
///
/// Subscribing and unsubscribing may happen from any thread and from inside a handler: a handler removed during a
/// raise is not called afterwards, one added during a raise is called from the next raise on. A raise runs on the
/// caller's thread, outside the list's lock. An exception from a handler stops the raise and reaches the raiser;
/// the list stays as it was.
template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    /// Adds `handler`; it stays subscribed while the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(std::move(handler));
        {
            std::scoped_lock lock(state_->mutex);
            state_->entries.push_back(entry);
        }
        return Subscription([weakState = std::weak_ptr<State>(state_), entry] {
            entry->removed = true;
            if (auto state = weakState.lock()) {
                std::scoped_lock lock(state->mutex);
                std::erase(state->entries, entry);
            }
        });
    }

    /// Calls every handler that was subscribed when the raise began and has not been removed since, with `args`.
    void Raise(const Args&... args) const {
        std::vector<std::shared_ptr<Entry>> entries;
        {
            std::scoped_lock lock(state_->mutex);
            entries = state_->entries;
        }
        for (const auto& entry : entries)
            if (!entry->removed) entry->handler(args...);
    }

    [[nodiscard]] bool HasSubscribers() const {
        std::scoped_lock lock(state_->mutex);
        return !state_->entries.empty();
    }

private:
    struct Entry {
        explicit Entry(Handler h) : handler(std::move(h)) {}
        Handler handler;
        std::atomic<bool> removed = false;
    };
    struct State {
        std::mutex mutex;
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace kit
