#pragma once

#include "client/flow/menu/screen.h"
#include "client/flow/menu/style_variants.h"
#include "client/meta/progression/on_demand_screen_behavior.h"
#include "client/modes/end/end_game_records.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/kit/events/handler_list.h"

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
    engine::Handle<UIRectangle> buttonBody; ///< Green while a press sends, emphasis while it accepts.
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Object> friendshipImage;
    BOOST_DESCRIBE_CLASS(EndGameAddFriendButton, (), (button, buttonBody, text, friendshipImage), (), ())

    void Show(std::shared_ptr<EndGamePlayerInfo> player, bool onlineGame);
    void Hide();
    void ShowSent();
    void ShowFriends();
    void ShowReceived();
    void ShowAddable();
    const std::string& FriendUsername() const { return friendUsername_; }

private:
    /// Sends or accepts the request. The reply is awaited by a task of the backend, not of this row: the
    /// friend-list reload that the request itself triggers rebuilds the results table, destroying this row
    /// before the reply returns, and the outcome must still be reported.
    void AddFriendCallback(std::string analyticsEventName, std::string analyticsErrorMessage);
    void AddBotFriendCallback();
    void SetPress(std::function<void()> press);
    void SetBody(bool green);
    void ShowBody(bool shown);
    std::shared_ptr<EndGamePlayerInfo> playerInfo_;
    std::string friendUsername_;
    std::function<void()> press_;
    kit::Subscription clicked_;
};

/// One player's row: hero, name and numbers. Each stat's text sits in a parent object of its own, which is
/// what is shown or hidden.
class EndGameEntry : public engine::Component {
public:
    /// A row's record, shared with the results record and the row's friend button, so that a request sent to
    /// a bot's row survives a rebuild of the rows.
    using PlayerInfo = EndGamePlayerInfo;

    engine::Handle<engine::ImageView> icon;
    engine::Handle<engine::Text> playerName;
    engine::Handle<engine::Text> heroName;
    engine::Handle<engine::Text> heroClassName;
    engine::Handle<engine::Text> killCount;
    engine::Handle<engine::Text> deathCount;
    engine::Handle<engine::Text> assistCount;
    engine::Handle<engine::Text> placementCount;
    engine::Handle<EndGameAddFriendButton> addFriendButton;
    engine::Handle<engine::ImageView> playerRowContainerImage;
    glm::vec4 myPlayerRowColor{0.98f, 0.82f, 0.3f, 0.35f};
    BOOST_DESCRIBE_CLASS(EndGameEntry, (),
                         (icon, playerName, heroName, heroClassName, killCount, deathCount, assistCount, placementCount,
                          addFriendButton, playerRowContainerImage, myPlayerRowColor),
                         (), ())

    void Show(const std::shared_ptr<PlayerInfo>& row, bool onlineGame);
    /// Gives the row's friend button its look; none on one's own row or after an offline match.
    void ShowAddFriendButton(const std::shared_ptr<PlayerInfo>& row, bool onlineGame);
    /// "-", "1st", "2nd", "3rd", else the number and "th".
    static std::string GetPlacementWithOrdinalIndicator(std::optional<std::int32_t> placement);
    /// Deactivates the stat's parent object.
    static void HideStat(const engine::Handle<engine::Text>& stat);
    /// Writes the stat and activates its parent object.
    static void SetAndShowStat(const engine::Handle<engine::Text>& stat, std::string value);
};

/// One column of the results table.
class EndGameTeam : public engine::Component {
public:
    engine::Handle<engine::Object> addEntriesUnder;
    BOOST_DESCRIBE_CLASS(EndGameTeam, (), (addEntriesUnder), (), ())
};

/// A team's score over its column, shown only for a two-team match.
class EndGameTeamScore : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    BOOST_DESCRIBE_CLASS(EndGameTeamScore, (), (text), (), ())

    /// The number, or hidden and empty when absent.
    void Show(std::optional<std::int32_t> score);
};

/// The first screen after a match: a column per team, a row per player, the duration, the local result and,
/// for two teams, their scores. It rebuilds whenever the backend reloads the friend list.
class EndGameScreen : public Screen<EndGameScreen> {
public:
    engine::Handle<engine::Object> addTeamsUnder;
    engine::Handle<EndGameTeam> teamView;           ///< Column template (inactive).
    engine::Handle<EndGameEntry> entryView;         ///< Row template (inactive).
    engine::Handle<EndGameEntry> reversedEntryView; ///< The second column's rows when there are exactly two.
    engine::Handle<engine::Text> duration;
    engine::Handle<engine::Text> result;
    engine::Handle<EndGameTeamScore> score0;
    engine::Handle<EndGameTeamScore> score1;
    engine::Handle<engine::Toggle> reenterMatchmakingToggle; ///< "Play again": search again back in the lobby.
    BOOST_DESCRIBE_CLASS(EndGameScreen, (Screen<EndGameScreen>),
                         (addTeamsUnder, teamView, entryView, reversedEntryView, duration, result, score0, score1,
                          reenterMatchmakingToggle, Done),
                         (), ())

    void Refresh(EndGameScreenInitInfo record);
    bool IsOnlineGame() const { return info_ && info_->isOnlineGame; }
    /// The Done button: on to the rank screen.
    void Done();
    /// The play-again toggle: the lobby starts matchmaking again when it next opens.
    static void SetReenterMatchmaking(bool value);
    std::size_t RowCount() const { return rows_; }

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;

private:
    void RefreshInner();
    std::optional<EndGameScreenInitInfo> info_;
    kit::Subscription friendsUpdated_;
    kit::Subscription toggled_;
    std::size_t rows_ = 0;
};

/// Fills the results screen from the end-of-match record (which it empties) when its menu state is entered.
class EndGameScreenBehavior : public OnDemandScreenBehavior<EndGameScreen> {
public:
    EndGameScreenBehavior() : OnDemandScreenBehavior("meta/screens/results_screen.json") {}

protected:
    void ShowScreen() override;
};

} // namespace client::UI
