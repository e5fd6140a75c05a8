#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

/// Raised when code reaches through a handle whose object or component is gone.
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The liveness flag of one scene object or component. Watchers see it end as soon as the owner is destroyed,
/// even though the memory itself is released only at the end of the frame.
class Life {
public:
    Life() = default;
    Life(const Life&) = delete;
    Life& operator=(const Life&) = delete;
    ~Life() { *alive_ = false; }

    void End() { *alive_ = false; }
    bool Alive() const { return *alive_; }
    std::weak_ptr<const bool> Watch() const { return alive_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// True while the watched owner lives.
inline bool IsAlive(const std::weak_ptr<const bool>& watch) {
    auto alive = watch.lock();
    return alive && *alive;
}

/// A weak reference to a scene object or component: it reads as missing once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target) {
        if (target) alive_ = target->Watch();
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : target_(other.Get()) {
        if (target_) alive_ = other.Watch();
    }

    /// The target, or null once it is destroyed.
    T* Get() const { return IsAlive(alive_) ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    /// The target; throws `MissingObjectError` when it is gone.
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    std::weak_ptr<const bool> Watch() const { return alive_; }
    /// Whether the handle ever pointed somewhere, alive or not.
    bool WasSet() const { return target_ != nullptr; }
    /// The remembered address, even after destruction; only for identity comparisons.
    const T* Address() const { return target_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
    T& Checked() const {
        if (T* target = Get()) return *target;
        throw MissingObjectError("The object was destroyed");
    }

    T* target_ = nullptr;
    std::weak_ptr<const bool> alive_;
};

} // namespace engine
