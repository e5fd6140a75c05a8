#pragma once

#include "platform/kit/events/event_base.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

/// Recycled objects of one event class, shared by every frame of the process. Taking an object gives it a
/// default payload. The free list always has room for every object the pool has made, so giving one back never
/// allocates; once `Reserve` has made as many objects as may be out at once, taking one does not either.
template <class T>
class EventPool {
public:
    /// A recycled or new object, reset to its default payload and marked pooled.
    static T* Allocate() {
        std::unique_ptr<T> event;
        {
            std::scoped_lock lock(Mutex());
            auto& free = Free();
            if (!free.empty()) {
                event = std::move(free.back());
                free.pop_back();
            } else {
                Made() += 1;
                if (free.capacity() < Made()) free.reserve(std::max<std::size_t>(2 * Made(), 16));
            }
        }
        if (event) {
            *event = T{};
        } else {
            event = std::make_unique<T>();
        }
        event->Pooled = true;
        event->Tail = nullptr;
        return event.release();
    }
    /// Takes the object back; null is ignored.
    static void Release(T* event) {
        if (event == nullptr) return;
        event->Tail = nullptr;
        std::scoped_lock lock(Mutex());
        Free().emplace_back(event);
    }
    /// Makes objects until the pool has made at least `count`, so that `count` may be out at once without an
    /// allocation; does nothing when it has made that many already.
    static void Reserve(std::size_t count) {
        std::scoped_lock lock(Mutex());
        auto& free = Free();
        if (Made() >= count) return;
        free.reserve(std::max(free.capacity(), count));
        for (; Made() < count; ++Made()) free.push_back(std::make_unique<T>());
    }
    [[nodiscard]] static std::size_t FreeCount() {
        std::scoped_lock lock(Mutex());
        return Free().size();
    }
    /// How many objects the pool has made since the process started, out or free.
    [[nodiscard]] static std::size_t MadeCount() {
        std::scoped_lock lock(Mutex());
        return Made();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::unique_ptr<T>>& Free() {
        static std::vector<std::unique_ptr<T>> free;
        return free;
    }
    static std::size_t& Made() {
        static std::size_t made = 0;
        return made;
    }
};

} // namespace kit
