#pragma once

#include "platform/engine/input/keys.h"

#include <glm/glm.hpp>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

/// One finger on the screen as seen in this frame. Positions are pixels from the bottom-left corner.
struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; ///< Movement since the previous frame.
    TouchPhase phase = TouchPhase::Began;
};

struct KeyEvent {
    Key key;
    bool down;
};
struct MouseButtonEvent {
    MouseButton button;
    bool down;
    glm::vec2 position;
};
struct MouseMoveEvent {
    glm::vec2 position;
};
struct WheelEvent {
    glm::vec2 delta; ///< Notches; y positive away from the user.
};
struct TouchEvent {
    int id;
    TouchPhase phase; ///< Began, Moved, Ended or Cancelled.
    glm::vec2 position;
};
struct TextEvent {
    std::string text; ///< UTF-8.
};
using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, WheelEvent, TouchEvent, TextEvent>;

/// Keys, mouse, wheel, fingers and typed text, as of the current frame. Events pushed (by the window or by a
/// test) take effect at the start of the next frame. On a phone the left mouse button acts as finger 0 and
/// is not reported as a mouse button.
class Input {
public:
    explicit Input(bool isPhone = false) : isPhone_(isPhone) {}

    /// Queues an event for the next frame.
    void Push(InputEvent event) { queued_.push_back(std::move(event)); }
    /// Starts a frame: forgets this frame's presses and releases and applies the queued events.
    void BeginFrame();

    bool GetKey(Key key) const { return held_.contains(key); }
    /// Pressed during this frame.
    bool GetKeyDown(Key key) const { return pressed_.contains(key); }
    /// Released during this frame.
    bool GetKeyUp(Key key) const { return released_.contains(key); }

    bool GetMouseButton(MouseButton button) const { return buttonsHeld_.contains(button); }
    bool GetMouseButtonDown(MouseButton button) const { return buttonsPressed_.contains(button); }
    bool GetMouseButtonUp(MouseButton button) const { return buttonsReleased_.contains(button); }
    glm::vec2 MousePosition() const { return mousePosition_; }
    /// Wheel notches of this frame.
    glm::vec2 MouseScrollDelta() const { return scroll_; }

    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Text typed during this frame, UTF-8.
    const std::string& TextTyped() const { return text_; }
    bool IsPhone() const { return isPhone_; }

private:
    void Apply(const InputEvent& event, std::vector<InputEvent>& deferred, std::set<int>& begunNow);
    void ApplyTouch(const TouchEvent& event, std::vector<InputEvent>& deferred, std::set<int>& begunNow);

    bool isPhone_;
    std::vector<InputEvent> queued_;
    std::set<Key> held_, pressed_, released_;
    std::set<MouseButton> buttonsHeld_, buttonsPressed_, buttonsReleased_;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 scroll_{0.0f};
    std::vector<Touch> touches_;
    std::string text_;
};

} // namespace engine
