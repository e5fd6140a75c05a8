/*
 * Routes each touch to callbacks by its phase. Start handlers hear every new finger, while drag
 * and end callbacks are kept per touch id, so a start handler can follow its own finger by
 * registering them for the touch it is given. Callbacks of one id run in the order they were added
 * and are dropped when that touch ends or is cancelled.
 */
#include "client/match/controls/touch_manager.h"

#include <stdexcept>
#include <string>

namespace client {
namespace {

void LookupAndCall(std::map<int, std::vector<TouchManager::Callback>>& map, const engine::Touch& touch) {
    const auto found = map.find(touch.id);
    if (found == map.end()) return;
    // Copied because a callback may register another for the same touch, which could reallocate
    // the vector during the loop. The added one first runs at a later event.
    const std::vector<TouchManager::Callback> callbacks = found->second;
    for (const auto& callback : callbacks) callback(touch);
}

} // namespace

std::uint64_t TouchManager::AddTouchStart(Callback handler) {
    // The returned number is the key for RemoveTouchStart; the counter only goes up, so a removed
    // handler's id is not handed out again.
    onTouchStart_.emplace_back(++nextId_, std::move(handler));
    return nextId_;
}

void TouchManager::RemoveTouchStart(std::uint64_t id) {
    std::erase_if(onTouchStart_, [id](const auto& entry) { return entry.first == id; });
}

void TouchManager::WhenTouchDrags(const engine::Touch& touch, Callback callback) {
    touchDragCallback_[touch.id].push_back(std::move(callback));
}

void TouchManager::WhenTouchEnds(const engine::Touch& touch, Callback callback) {
    touchEndCallback_[touch.id].push_back(std::move(callback));
}

void TouchManager::ReadInput() {
    Dispatch(GetWorld().GetInput().Touches());
}

void TouchManager::Dispatch(const std::vector<engine::Touch>& touches) {
    for (const engine::Touch& touch : touches) {
        switch (touch.phase) {
        case engine::TouchPhase::Moved:
        // A resting finger counts as dragging, so its callbacks run on every dispatch, moved or
        // not.
        case engine::TouchPhase::Stationary:
            LookupAndCall(touchDragCallback_, touch);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            LookupAndCall(touchEndCallback_, touch);
            // Erased only after the end callbacks have run, so that a later touch with the same id
            // does not call them again.
            touchDragCallback_.erase(touch.id);
            touchEndCallback_.erase(touch.id);
            break;
        case engine::TouchPhase::Began: {
            // Iterates over a copy, so handlers may add or remove start handlers. One removed
            // during the loop still receives this touch.
            const auto handlers = onTouchStart_;
            for (const auto& [id, handler] : handlers) handler(touch);
            break;
        }
        default:
            // The throw also leaves the remaining touches of this list undispatched.
            throw std::logic_error("Unhandled touch phase " + std::to_string(static_cast<int>(touch.phase)));
        }
    }
}

} // namespace client
