#pragma once

#include "client/backend/game_region.h"
#include "client/flow/menu/screen.h"
#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace client::UI {

/// The in-match menu: only reports its shows and hides.
class InGameMenu : public Screen<InGameMenu> {
public:
    BOOST_DESCRIBE_CLASS(InGameMenu, (Screen<InGameMenu>), (Toggle), (), ())
    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;
    /// The menu button of the match: shows or hides it.
    void Toggle() { ToggleScreen(); }

protected:
    void Start() override { HideScreen(); }
};

/// Shown when the realtime connection drops during a match, with a way back to the menus.
class DisconnectedMenu : public Screen<DisconnectedMenu> {
public:
    engine::Handle<engine::Object> settingsButton;
    BOOST_DESCRIBE_CLASS(DisconnectedMenu, (Screen<DisconnectedMenu>), (settingsButton, BackToMenu), (), ())

    /// Leaves the broken match for the menus, which reload through the loading screen.
    void BackToMenu();

protected:
    void Start() override;

private:
    void OnDisconnected();
    bool subscribed_ = false;
};

/// Stores a region, or forgets it, and quits, so that the next start uses it.
class RegionChanger : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(RegionChanger, (), (ClearRegion, SetUS, SetSEA), (), ())
    /// Stores `region`, or forgets the stored one, and quits.
    void SetRegion(std::optional<GameRegion::Tag> region);
    void ClearRegion();
    void SetUS();
    void SetSEA();
};

/// Tells the player, on its text, which region the game plays in: the saved one, or that none is saved yet and
/// the nearest is chosen at start. Rewritten whenever it is shown, so a dialog opened again is never stale.
class CurrentRegionText : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(CurrentRegionText, (), (), (), ())
    /// The sentence for `saved`, the region in the preferences.
    static std::string Describe(std::optional<GameRegion::Tag> saved);

protected:
    void OnEnable() override;
};

} // namespace client::UI

namespace client {

/// The interface over a running match that the menus own: the menu button, the in-match menu, the disconnected
/// menu and the bad-network icon. It outlives scene loads and shows only in the navigation's in-match state.
class InMatchHud : public PersistentSingleton<InMatchHud> {
public:
    engine::Handle<engine::Object> root;
    BOOST_DESCRIBE_CLASS(InMatchHud, (), (root), (), ())

    static void SetShown(bool shown);
};

/// The match settings' leave button.
class LeaveButton : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(LeaveButton, (), (LeaveGame), (), ())
    /// Reports the early leave and leaves by the mode's own way; works without the hub, a session record or a
    /// local mind.
    void LeaveGame();
};

/// Fades a warning icon in while the network is bad: during an online match, while the round trip of the link that
/// carries it is at least `badPingThreshold` milliseconds or the relay lately had this player's inputs too late;
/// otherwise while the rooms' round trip is. When the round trip is beyond what the match's inputs can cover,
/// `message` says so too.
class BadNetworkIndicator : public engine::Component {
public:
    /// What `message` says while the round trip is beyond reach.
    static constexpr const char* BeyondReachText =
        "Your connection is too slow for this match: your moves reach the others too late.";

    float secondsToFadeIn = 1;
    float secondsToFadeOut = 1;
    float minimumShowDuration = 1;
    std::int32_t badPingThreshold = 250;
    engine::Handle<engine::ImageView> img;
    engine::Handle<engine::Text> message;
    BOOST_DESCRIBE_CLASS(BadNetworkIndicator, (),
                         (secondsToFadeIn, secondsToFadeOut, minimumShowDuration, badPingThreshold, img, message), (),
                         ())

    float alpha = 0;

protected:
    void OnCreate() override;
    void Update() override;

private:
    engine::Task<> Watch();
    bool Bad() const;
    std::int64_t PingMs() const;
    bool beyondReach_ = false;
};

} // namespace client
