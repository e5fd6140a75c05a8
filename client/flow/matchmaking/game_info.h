#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/popup_dialog.h"
#include "client/flow/menu/screen.h"
#include "platform/engine/tasks/delayed_call.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

namespace client::UI {

/// The pre-game screen: the player is marked ready on opening, and every frame the room start is tried until all
/// members are ready. Without a start 4 seconds after opening, everyone leaves the room, the holder of the
/// matchmaking ticket searches again, and the player is told. Once started, the player stays ready until the
/// room is left, so that slower members still start.
class GameInfo : public Screen<GameInfo> {
public:
    static constexpr float TimeoutSeconds = 4;

    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> description;
    engine::Handle<engine::Button> okButton;
    engine::Handle<PopupDialog> popupView;
    BOOST_DESCRIBE_CLASS(GameInfo, (Screen<GameInfo>), (title, description, okButton, popupView, Leave), (), ())

    bool gameInfoError = false;

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;
    /// The time-out: not ready, leave, restart the search when holding the ticket, tell the player.
    void PregameTimeout();
    bool Started() const { return started_; }
    /// The leave button: not ready, out of the room; the ticket holder also stops the search.
    void Leave();

protected:
    void Update() override;

private:
    engine::Task<> RestartMatchmaking();

    engine::DelayedCall timeout_;
    bool started_ = false;
};

} // namespace client::UI

namespace client {
class GameInfoBehavior : public MenuScreenBehavior<UI::GameInfo> {};
} // namespace client
