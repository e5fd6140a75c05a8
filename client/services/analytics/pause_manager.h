#pragma once

#include "platform/engine/scene/component.h"

#include <functional>

namespace client {

/// Turns the window's focus and the application's pause and quit into the analytics hub's app-session end and
/// start: losing focus pauses, regaining it resumes, and each change is reported once. It lives with its object
/// and is not a singleton. Main thread only.
class PauseManager : public engine::Component {
public:
    bool paused = false; ///< The pause state last reported.

    /// Called with true when the app pauses and false when it resumes; default: the hub's pause and activation.
    std::function<void(bool paused)> report;

    /// Reports `newPauseState` when it differs from the last one.
    void PauseStateUpdated(bool newPauseState);

protected:
    void OnFocus(bool focused) override { PauseStateUpdated(!focused); }
    void OnPause(bool isPaused) override { PauseStateUpdated(isPaused); }
    void OnQuit() override { PauseStateUpdated(true); }
};

} // namespace client
