#pragma once

#include "platform/kit/events/event_base.h"

#include <memory>
#include <mutex>
#include <vector>

namespace kit {

/// Recycled objects of one event class, shared by every frame of the process. Taking an object gives it a
/// default payload; after warm-up neither taking nor giving back allocates.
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
    [[nodiscard]] static std::size_t FreeCount() {
        std::scoped_lock lock(Mutex());
        return Free().size();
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
};

} // namespace kit
