#pragma once

#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/lobby/xp_bonus_window.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"

#include <boost/describe.hpp>

#include <functional>
#include <optional>
#include <string>

namespace client {
class BackendSingleton;
}

namespace client::UI {

/// The main menu after loading: the player's editable name and hero, the battle button, the bonus banner, the
/// custom games, and the ways to hero selection, the victory road and the add-friend screen. It reports
/// level-ups and says so while the backend's live socket reconnects, leaving the social panels in reach.
class Lobby : public Screen<Lobby> {
public:
    engine::Handle<engine::TextInput> nameField;
    engine::Handle<engine::Text> nameError; ///< Says why a typed name was not taken, for `nameErrorSeconds`.
    float nameErrorSeconds = 5;
    engine::Handle<MenuHeroManager> heroManager;
    engine::Handle<CharacterSpin> spin;
    engine::Handle<MatchmakingOverlay> matchmaking;
    engine::Handle<engine::Object> playtestInfo;
    engine::Handle<engine::Text> xpBonusText;
    engine::Handle<engine::Object> customGameButton;
    engine::Handle<engine::Object> addFriendChoiceOverlay;
    engine::Handle<engine::Object> reconnectingOverlay;
    BOOST_DESCRIBE_CLASS(Lobby, (Screen<Lobby>),
                         (nameField, nameError, nameErrorSeconds, heroManager, spin, matchmaking, playtestInfo,
                          xpBonusText, customGameButton, addFriendChoiceOverlay, reconnectingOverlay, ChangeName,
                          HeroSelection, CustomGame, Practice, VictoryRoad, AddFriend, StartMatchmaking, AcceptCheck,
                          StopMatchmaking),
                         (), ())

    static constexpr const char* LastLevelupPopup = "lastLevelupPopup";

    /// Answers whether the add-friend screen's referral reward has been collected; installed by the code that
    /// owns the reward. Until one is installed (or with none) the reward counts as not collected.
    static void SetReferralRewardCollected(std::function<bool()> collected);

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;

    /// Takes the name typed in `nameField` by the same rules and backend call as the name-change screen. The
    /// field and the room's nickname change only once the backend has stored it; a broken rule, a refusal or a
    /// backend out of reach shows in `nameError` and the field goes back to the stored name.
    void ChangeName();
    bool IsChangingName() const { return changingName_; }
    void HeroSelection();
    void CustomGame();
    /// Opens the singleplayer scenario list.
    void Practice();
    void VictoryRoad();
    /// Opens the add-friend screen; once its referral reward has been collected, shows the choice overlay first.
    void AddFriend();
    void StartMatchmaking();
    void AcceptCheck();
    void StopMatchmaking();

    /// The banner text while a bonus of `multiplier` (0.5 for half as much again) runs until the local time
    /// `hour24`:`minute` in the zone abbreviated `zone`.
    static std::string BonusText(float multiplier, int hour24, int minute, const std::string& zone);

protected:
    void Update() override;

private:
    void Refresh();
    /// Shows the backend's name in the name field when it changed (a rename in a dialog over the lobby), unless
    /// the player is typing there.
    void ShowName(const BackendSingleton& backend);
    void UpdateLevelupPopup();
    void UpdateXPBonusText();
    /// The bonus window of the remote text `text`, read again only when the text changes (a faulty text is
    /// reported once and gives none).
    const std::optional<XPBonusWindow::Config>& BonusWindow(const std::optional<std::string>& text);

    std::optional<std::string> shownName_;
    engine::Task<> StoreName(std::string name);
    void ShowNameError(const std::string& error);

    bool changingName_ = false;
    int nameErrorGeneration_ = 0;
    std::optional<std::string> bonusWindowText_;
    std::optional<XPBonusWindow::Config> bonusWindow_;
};

} // namespace client::UI

namespace client {
class LobbyBehavior : public MenuScreenBehavior<UI::Lobby> {};

/// Set by the end-of-match screens' play-again: the lobby starts a search once when it next opens.
struct MenuStateSingleton {
    static inline bool reenterMatchmaking = false;
    /// The hero whose description is to be shown (its guid), set when a hero card is pressed.
    static inline std::string selectedHeroDescriptionHero;
};
} // namespace client
