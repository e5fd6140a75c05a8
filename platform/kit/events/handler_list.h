#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

    void Reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }
    [[nodiscard]] bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

/// An ordered list of callbacks, called in the order in which they were added.
///
/// A callback may add or remove callbacks, itself included, while the list is being called: one removed before
/// its turn is not called, and one added during a call waits for the next call.
template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    HandlerList() : state_(std::make_shared<State>()) {}

    /// Adds a callback; it stays until the returned subscription ends.
    [[nodiscard]] Subscription Add(Handler handler) {
        const std::uint64_t id = ++state_->nextId;
        state_->entries.push_back({id, std::move(handler)});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) Remove(*state, id);
        });
    }
    [[nodiscard]] bool Empty() const {
        for (const auto& entry : state_->entries)
            if (entry.handler) return false;
        return true;
    }
    /// Calls every callback that was in the list when the call began and has not been removed since. An exception
    /// from a callback stops the call and reaches the caller.
    void Invoke(Args... args) {
        State& state = *state_;
        const std::size_t count = state.entries.size();
        ++state.depth;
        struct DepthGuard {
            State& state;
            ~DepthGuard() {
                if (--state.depth == 0) Compact(state);
            }
        } guard{state};
        for (std::size_t i = 0; i < count; ++i) {
            if (!state.entries[i].handler) continue;
            Handler handler = state.entries[i].handler;
            handler(args...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int depth = 0;
    };

    static void Remove(State& state, std::uint64_t id) {
        for (auto& entry : state.entries)
            if (entry.id == id) entry.handler = nullptr;
        if (state.depth == 0) Compact(state);
    }
    static void Compact(State& state) {
        std::erase_if(state.entries, [](const Entry& e) { return !e.handler; });
    }

    std::shared_ptr<State> state_;
};

} // namespace kit
