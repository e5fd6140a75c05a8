/*
 * Drives the screens and indicators over a running match: the in-game and disconnected menus, the
 * region choice, the leave button and the bad network warning. Both ways out, BackToMenu and
 * LeaveGame, go through the leaveEarly function of the running match when it has one.
 * InMatchHud::SetShown hides the two menus together with the HUD. The network indicator splits its
 * work: Watch fades alpha over time, while Update copies it to the image.
 */
#include "client/flow/match_screens/in_match_screens.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/game_region.h"
#include "client/backend/realtime_client.h"
#include "client/flow/match_start/match_link_health.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/match_launcher.h"
#include "client/foundation/player_events.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/log.h"

#include <algorithm>

namespace client::UI {

void InGameMenu::OnShowScreen(bool) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("in_game_menu_shown");
}

void InGameMenu::OnHideScreen(bool) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("in_game_menu_hidden");
}

void DisconnectedMenu::Start() {
    HideScreen();
    // Keeps a repeated Start from subscribing twice. The flag is set only once a client exists, so
    // a Start without one leaves a later Start free to subscribe.
    if (subscribed_) return;
    RealtimeClient* client = RealtimeClient::Instance();
    if (!client) return;
    subscribed_ = true;
    Listen(client->Events().disconnected, [this](const std::string&) { OnDisconnected(); });
}

void DisconnectedMenu::OnDisconnected() {
    // Every failed reconnection reports again; the menu tells once.
    if (IsScreenVisible()) return;
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("disconnected_from_game");
    ShowScreen();
    InGameMenu::HideScreen();
    if (engine::Object* settings = settingsButton.Get()) settings->SetActive(false);
}

void DisconnectedMenu::BackToMenu() {
    // SetShown(false) hides this menu too, but returns early when there is no HUD, so the menu is
    // hidden here first.
    HideScreen();
    InMatchHud::SetShown(false);
    // A running match does its own leaving; GameAbandoned is only for when no such function is
    // set.
    if (const auto& leave = MatchLauncher::CurrentRunning().leaveEarly) {
        leave();
        return;
    }
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->GameAbandoned();
}

// No region deletes the saved choice, which CurrentRegionText then describes as playing on the
// nearest.
void RegionChanger::SetRegion(std::optional<GameRegion::Tag> region) {
    if (region)
        GameRegion::SaveToPreferences(*region);
    else
        GameRegion::DeleteFromPreferences();
    // The choice is saved or deleted before quitting, so the next start finds it in the
    // preferences.
    GetWorld().Quit();
}

void RegionChanger::ClearRegion() {
    SetRegion(std::nullopt);
}
void RegionChanger::SetUS() {
    SetRegion(GameRegion::Tag::US);
}
void RegionChanger::SetSEA() {
    SetRegion(GameRegion::Tag::SEA);
}

std::string CurrentRegionText::Describe(std::optional<GameRegion::Tag> saved) {
    if (!saved) return "No region chosen yet: the game plays on the nearest.";
    return "You play in " + std::string(GameRegion::TagName(*saved)) + ".";
}

void CurrentRegionText::OnEnable() {
    if (auto* text = GetComponent<engine::Text>()) text->text = Describe(GameRegion::LoadFromPreferences());
}

} // namespace client::UI

namespace client {

void InMatchHud::SetShown(bool shown) {
    InMatchHud* hud = Instance();
    if (!hud) return;
    if (engine::Object* object = hud->root.Get()) object->SetActive(shown);
    // Showing the HUD again does not reopen the menus; only hiding acts on them.
    if (!shown) {
        UI::InGameMenu::HideScreen();
        UI::DisconnectedMenu::HideScreen();
    }
}

void LeaveButton::LeaveGame() {
    const MatchLauncher::Running& running = MatchLauncher::CurrentRunning();
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties;
        const auto copy = [&](const char* key) {
            // Properties the session does not have are left out of the event rather than sent
            // empty.
            if (const auto value = hub->gameSession.GetProp(key)) properties.Set(key, *value);
        };
        for (const char* key : {"NumberHumans", "NumberBots", "Map", "Mode", "Offline", "Character"}) copy(key);
        if (BackendSingleton::InstanceInitialized())
            properties.AddProperty("PartySize", BackendSingleton::Instance()->GetPartySize());
        // The event is built before leaveEarly runs, so the placement comes from the match still
        // in progress; 0 stands for a match that offers no placement.
        properties.AddProperty("Placement", std::to_string(running.placement ? running.placement() : 0));
        properties.AddProperty("UISource", "Settings");
        hub->TrackPlayerEvent("leave_game_early", properties);
    }
    if (running.leaveEarly) {
        running.leaveEarly();
        return;
    }
    engine::Logger::Warn("LeaveButton: no match is running");
}

void BadNetworkIndicator::OnCreate() {
    static_cast<void>(Watch());
}

// While a match link is watched its health decides; otherwise the room client's ping does, and
// reaching the threshold is enough: at a threshold of 200, a ping of 200 is bad. PingMs picks its
// source the same way, so the logged number fits the verdict.
bool BadNetworkIndicator::Bad() const {
    if (const MatchLinkWatch* link = MatchLinkWatch::Current()) return link->Health().Bad(badPingThreshold);
    return RealtimeClient::PingMs() >= badPingThreshold;
}

std::int64_t BadNetworkIndicator::PingMs() const {
    if (const MatchLinkWatch* link = MatchLinkWatch::Current()) return link->Health().roundTripMs;
    return RealtimeClient::PingMs();
}

void BadNetworkIndicator::Update() {
    if (engine::ImageView* image = img.Get()) image->colour = glm::vec4(1, 1, 1, alpha);
    const MatchLinkWatch* link = MatchLinkWatch::Current();
    const bool beyond = link && link->Health().beyondReach;
    // Logs only when the state turns to beyond reach, not on every frame it lasts; the message
    // text below is set each frame and does not wait for the icon's fade.
    if (beyond != beyondReach_) {
        beyondReach_ = beyond;
        if (beyond)
            engine::Logger::Warn(
                kit::Format("Bad network: a round trip of {0} ms is more than the match can cover", PingMs()));
    }
    if (engine::Text* text = message.Get()) text->text = beyond ? BeyondReachText : "";
}

engine::Task<> BadNetworkIndicator::Watch() {
    for (;;) {
        co_await engine::WaitUntil([this] { return Bad(); });
        // Looked up again after the wait, because the match link may have come or gone meanwhile.
        const MatchLinkWatch* link = MatchLinkWatch::Current();
        engine::Logger::Info(kit::Format("Bad network: a round trip of {0} ms{1}", PingMs(),
                                         link && link->Health().inputsLate ? ", inputs late" : ""));
        while (alpha < 1) {
            // Each frame adds its share of the fade: 0.1 s of a 0.5 s fade adds 0.2, so five
            // frames fill it. The cap at 1 ends the loop.
            alpha = std::min(alpha + GetWorld().Clock().deltaTime / secondsToFadeIn, 1.0f);
            co_await engine::NextFrame();
        }
        // Keeps the icon up for the minimum time even if the network recovers at once, so a short
        // spike does not make it flicker.
        co_await engine::Delay(minimumShowDuration);
        co_await engine::WaitUntil([this] { return !Bad(); });
        // If the network turns bad during the fade-out, the loop stops with alpha where it is; the
        // outer loop's first wait then passes and the fade-in goes on from that value instead of
        // from 0.
        while (alpha > 0 && !Bad()) {
            alpha = std::max(alpha - GetWorld().Clock().deltaTime / secondsToFadeOut, 0.0f);
            co_await engine::NextFrame();
        }
    }
}

} // namespace client
