#pragma once

#include <atomic>

namespace client {

/// The one implementation of `Interface` that another part of the client installed, or null: how a lower layer
/// reaches what an upper one implements, and the client's one way to reach a service besides the singletons.
/// An interface takes part by deriving from `SeamSlot` over itself; its callers work without an implementation,
/// each skipping what the missing side would do.
///
/// The installer keeps the implementation alive while it is installed and takes it out (`Remove`) before it
/// goes. `Get`, `Set` and `Remove` may be called from any thread; whoever calls an implementation from another
/// thread than its installer's guards its lifetime.
template <class Interface>
class SeamSlot {
public:
    static Interface* Get() { return instance_.load(std::memory_order_acquire); }
    /// Installs `implementation` in place of any other (null takes the installed one out).
    static void Set(Interface* implementation) { instance_.store(implementation, std::memory_order_release); }
    /// Takes `implementation` out if it is the installed one; another that replaced it stays.
    static void Remove(Interface* implementation) {
        instance_.compare_exchange_strong(implementation, nullptr, std::memory_order_acq_rel);
    }

private:
    SeamSlot() = default;
    friend Interface;
    inline static std::atomic<Interface*> instance_ = nullptr;
};

} // namespace client
