/*
 * Offers each event of a chain to the filter and raises those it lets through.
 */
#include "platform/kit/events/event_dispatcher.h"

#include "platform/kit/log.h"

#include <exception>

namespace kit {

void EventDispatcher::Walk(EventBase* head, const FrameBase& frame, EventFilter& filter, Game* game) {
    for (EventBase* event = head; event != nullptr; event = event->Tail) {
        if (!filter.ShouldRaise(frame, event->Id(), event->Synced(), static_cast<std::uint32_t>(event->GetHashCode())))
            continue;
        // Caught per event so older ones still run; `Tail` is read afterwards, so the event must
        // stay alive and linked.
        try {
            event->Raise(game);
        } catch (const std::exception& error) {
            Log::Error(Format("Event {0} handler failed: {1}", event->Id(), error.what()));
        }
    }
}

} // namespace kit
