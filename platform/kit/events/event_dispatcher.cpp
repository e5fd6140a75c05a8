#include "platform/kit/events/event_dispatcher.h"

#include "platform/kit/log.h"

#include <exception>

namespace kit {

void EventDispatcher::Walk(EventBase* head, std::int32_t frameNumber, bool verified, Game* game) {
    for (EventBase* event = head; event != nullptr; event = event->Tail) {
        if (event->Synced() ? !verified : !FirstTime(frameNumber, *event)) continue;
        try {
            event->Raise(game);
        } catch (const std::exception& error) {
            Log::Error(Format("Event {0} handler failed: {1}", event->Id(), error.what()));
        }
    }
    if (verified) seen_.erase(seen_.begin(), seen_.upper_bound(frameNumber));
}

bool EventDispatcher::FirstTime(std::int32_t frameNumber, const EventBase& event) {
    const std::int32_t id = event.Id();
    if (id < 0 || id >= eventTypeCount_) return true;
    auto& perId = seen_[frameNumber];
    if (perId.empty()) perId.resize(static_cast<std::size_t>(eventTypeCount_));
    return perId[static_cast<std::size_t>(id)].insert(event.GetHashCode()).second;
}

} // namespace kit
