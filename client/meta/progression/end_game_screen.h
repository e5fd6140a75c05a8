#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/modes/end/end_game_records.h"
#include "platform/engine/event.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>

namespace client::UI {

/// A row's friend button: its look follows the friendship with the row's player; a press sends or accepts
/// a friend request (to a bot it only pretends).
class EndGameAddFriendButton : public engine::Component {
public:
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Object> friendshipImage;
    BOOST_DESCRIBE_CLASS(EndGameAddFriendButton, (), (button, text, friendshipImage), (), ())

    void Show(std::shared_ptr<EndGamePlayerInfo> player, bool onlineGame);
    void Hide();
    void ShowSent();
    void ShowFriends();
    void ShowReceived();
    void ShowAddable();
    const std::string& FriendUsername() const { return friendUsername_; }

private:
    engine::Task<> AddFriendCallback(std::string analyticsEventName, std::string analyticsErrorMessage);
    void AddBotFriendCallback();
    void SetPress(std::function<void()> press);
    std::shared_ptr<EndGamePlayerInfo> playerInfo_;
    std::string friendUsername_;
    std::function<void()> press_;
    engine::Subscription clicked_;
};

/// One player's row: hero, name and numbers.
class EndGameEntry : public engine::Component {
public:
    engine::Handle<engine::ImageView> icon;
    engine::Handle<engine::Text> playerName;
    engine::Handle<engine::Text> heroName;
    engine::Handle<engine::Text> killCount;
    engine::Handle<engine::Text> deathCount;
    engine::Handle<engine::Text> placementCount;
    engine::Handle<EndGameAddFriendButton> addFriendButton;
    engine::Handle<engine::ImageView> playerRowContainerImage;
    glm::vec4 myPlayerRowColor{0.98f, 0.82f, 0.3f, 0.35f};
    BOOST_DESCRIBE_CLASS(EndGameEntry, (),
                         (icon, playerName, heroName, killCount, deathCount, placementCount, addFriendButton,
                          playerRowContainerImage, myPlayerRowColor),
                         (), ())

    void Show(const std::shared_ptr<EndGamePlayerInfo>& row, bool onlineGame);
    /// "-", "1st", "2nd", "3rd", else the number and "th".
    static std::string GetPlacementWithOrdinalIndicator(std::optional<std::int32_t> placement);
};

/// The first screen after a match: a column per team, a row per player, the duration, the local result and,
/// for two teams, their scores. It rebuilds whenever the backend reloads the friend list.
class EndGameScreen : public Screen<EndGameScreen> {
public:
    engine::Handle<engine::Object> addTeamsUnder;
    engine::Handle<engine::Object> teamView;  ///< Column template (inactive); its rows go under "Rows".
    engine::Handle<engine::Object> entryView; ///< Row template (inactive) with an `EndGameEntry`.
    engine::Handle<engine::Text> duration;
    engine::Handle<engine::Text> result;
    engine::Handle<engine::Text> score0;
    engine::Handle<engine::Text> score1;
    BOOST_DESCRIBE_CLASS(EndGameScreen, (Screen<EndGameScreen>),
                         (addTeamsUnder, teamView, entryView, duration, result, score0, score1, Done), (), ())

    void Refresh(EndGameScreenInitInfo record);
    bool IsOnlineGame() const { return info_ && info_->isOnlineGame; }
    /// The Done button: on to the rank screen.
    void Done();
    std::size_t RowCount() const { return rows_; }

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;

private:
    void RefreshInner();
    std::optional<EndGameScreenInitInfo> info_;
    engine::Subscription friendsUpdated_;
    std::size_t rows_ = 0;
};

/// Fills the results screen from the end-of-match record (which it empties) when its menu state is entered.
class EndGameScreenBehavior : public MenuScreenBehavior<EndGameScreen> {
protected:
    void ShowScreen() override;
};

} // namespace client::UI
