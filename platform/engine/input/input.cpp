/*
 * Turns the events queued by Push into the state that the getters read. BeginFrame clears what
 * lasted one frame, retires finished touches and then plays the queue in order through Apply,
 * which passes finger events on to ApplyTouch. Events that would hide a finger's Began phase go to
 * a deferred list, which returns to the queue for the next frame.
 */
#include "platform/engine/input/input.h"

#include <algorithm>
#include <utility>

namespace engine {

void Input::BeginFrame() {
    pressed_.clear();
    released_.clear();
    buttonsPressed_.clear();
    buttonsReleased_.clear();
    scroll_ = glm::vec2(0.0f);
    text_.clear();
    // Ended and cancelled touches stay listed for the frame that reported them and go here, before
    // new events can use their id again.
    std::erase_if(touches_, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
    });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = glm::vec2(0.0f);
    }
    std::vector<InputEvent> deferred;
    std::set<int> begunNow;
    // The queue is emptied before the loop runs, so the deferred events can go back into it
    // without being played twice in this frame.
    for (const InputEvent& event : std::exchange(queued_, {})) Apply(event, deferred, begunNow);
    queued_.insert(queued_.begin(), deferred.begin(), deferred.end());
}

void Input::Apply(const InputEvent& event, std::vector<InputEvent>& deferred, std::set<int>& begunNow) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        // The insert succeeds just for a key that was not held, so a repeated down event gives no
        // second press. A down and an up in one frame leave the key in pressed_ and released_ but
        // not in held_.
        if (key->down && held_.insert(key->key).second) pressed_.insert(key->key);
        if (!key->down && held_.erase(key->key) > 0) released_.insert(key->key);
    } else if (const auto* button = std::get_if<MouseButtonEvent>(&event)) {
        mousePosition_ = button->position;
        if (isPhone_ && button->button == MouseButton::Left) {
            const TouchPhase phase = button->down ? TouchPhase::Began : TouchPhase::Ended;
            ApplyTouch(TouchEvent{0, phase, button->position}, deferred, begunNow);
            return;
        }
        if (button->down && buttonsHeld_.insert(button->button).second) buttonsPressed_.insert(button->button);
        if (!button->down && buttonsHeld_.erase(button->button) > 0) buttonsReleased_.insert(button->button);
    } else if (const auto* move = std::get_if<MouseMoveEvent>(&event)) {
        mousePosition_ = move->position;
        // Without a listed finger 0 the move changes the mouse position alone, as hovering is no
        // touch.
        const bool fingerDown = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.id == 0; });
        if (isPhone_ && fingerDown) ApplyTouch(TouchEvent{0, TouchPhase::Moved, move->position}, deferred, begunNow);
    } else if (const auto* wheel = std::get_if<WheelEvent>(&event)) {
        scroll_ += wheel->delta;
    } else if (const auto* touch = std::get_if<TouchEvent>(&event)) {
        ApplyTouch(*touch, deferred, begunNow);
    } else if (const auto* text = std::get_if<TextEvent>(&event)) {
        text_ += text->text;
    }
}

void Input::ApplyTouch(const TouchEvent& event, std::vector<InputEvent>& deferred, std::set<int>& begunNow) {
    // A finger that began this frame keeps its Began phase for the whole frame; its later events wait.
    if (begunNow.contains(event.id) || std::any_of(deferred.begin(), deferred.end(), [&](const InputEvent& e) {
            const auto* waiting = std::get_if<TouchEvent>(&e);
            return waiting && waiting->id == event.id;
        })) {
        // Moves go on to update the new finger's position and delta, while other phases wait. A
        // quick tap queued as Began, Ended thus shows Began in one frame and Ended in the next.
        if (event.phase != TouchPhase::Moved || !begunNow.contains(event.id)) {
            deferred.emplace_back(event);
            return;
        }
    }
    auto found = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == event.id; });
    if (event.phase == TouchPhase::Began) {
        // A second Began for a listed id replaces the old entry, which keeps ids unique in
        // touches_.
        if (found != touches_.end()) touches_.erase(found);
        touches_.push_back(Touch{event.id, event.position, glm::vec2(0.0f), TouchPhase::Began});
        begunNow.insert(event.id);
        return;
    }
    if (found == touches_.end()) return;
    // Movement adds up over the events of a frame: x going from 10 to 14 and then to 20 gives 4 +
    // 6 = 10.
    found->delta += event.position - found->position;
    found->position = event.position;
    if (found->phase != TouchPhase::Began) found->phase = event.phase;
}

} // namespace engine
