/*
 * Plays through the authored menu and in-match interface as a player would, with pointer and key
 * events, and checks which screen results. A scene object registers the types, loads the content,
 * and feeds the navigation driver facts read from a fake realtime service; entering a room in the
 * fake is therefore enough to move the menu. Tests change the fake, the driver or a widget, run a
 * few frames, and then look at screens, layout or recorded events. Several settings they touch are
 * static, such as the fact source, the sound volumes and the screen templates' folder, and have to
 * be put back for later tests.
 */
#include "client/assets/asset_db.h"
#include "client/backend/game_region.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/custom_rooms/custom_games_viewer.h"
#include "client/flow/custom_rooms/room.h"
#include "client/flow/flow_types.h"
#include "client/flow/loading/loading.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/lobby/singleplayer.h"
#include "client/flow/match_screens/in_match_screens.h"
#include "client/flow/match_screens/settings_screen.h"
#include "client/flow/matchmaking/game_info.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/menu/menu_ui_sound_singleton.h"
#include "client/flow/menu/music_controller.h"
#include "client/flow/rooms/room_properties.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/player_events.h"
#include "client/match/views/rotations.h"
#include "client/meta/meta_types.h"
#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/end_game_rewards_screen_tester.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/screen_templates.h"
#include "client/meta/progression/victory_road.h"
#include "client/meta/social/lobby_chat.h"
#include "client/meta/social/referral_screens.h"
#include "client/services/analytics/settings_analytics.h"
#include "client/services/social/in_app_user_feedback.h"
#include "client/services/social/link_buttons.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_device.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/platform/address_opener.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/widget_input.h"
#include "platform/engine/widgets/widget_types.h"
#include "tests/flow/flow_fixture.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

const std::filesystem::path Content = std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content";

/// Leaves the client's asset database as it found it once the world is gone: the menu's loading screen loads it,
/// and a database left loaded would answer the later tests of the run, with its room names among them.
struct AssetsAsFound {
    // Reads the state before anything in the scene can load the database, which is what lets the
    // destructor tell its own load from an earlier one.
    AssetsAsFound() : loaded(client::AssetDB::Loaded()) {}
    ~AssetsAsFound() {
        if (!loaded) client::AssetDB::Dispose();
    }
    // A copy would run the destructor's check a second time.
    AssetsAsFound(const AssetsAsFound&) = delete;
    AssetsAsFound& operator=(const AssetsAsFound&) = delete;
    bool loaded;
};

/// The authored menu scene and in-match interface, driven by a fake realtime service, on a screen of one size.
/// Presses go through the window's input and the widgets' own hit-testing.
struct MenuScene : AssetsAsFound, flow_test::RealtimeWorld {
    // AssetsAsFound is the first base, so it is constructed before the world and destroyed after
    // it: its check sees the database untouched, and its disposal happens when no object of the
    // world is left to use the assets.
    explicit MenuScene(glm::vec2 screenSize, engine::Environment environment = {})
        : RealtimeWorld(std::move(environment)), screen(screenSize), library(Content) {
        // The registrations come before any template is read, since the scene and interface files
        // name these types.
        engine::RegisterEngineComponents();
        engine::RegisterGraphicsTypes();
        engine::RegisterWidgetTypes();
        client::RegisterFlowTypes();
        client::RegisterRotations();
        // The animators are added once per process, while the type registrations around it are
        // called for each scene.
        static const bool once = [] {
            client::RegisterMetaAnimators(Content);
            client::RegisterMenuAnimators(Content);
            return true;
        }();
        static_cast<void>(once);
        // The source captures this scene, which is why the destructor has to remove it. It fills
        // only the connection and room facts; the rest keep their defaults.
        client::MenuUIAnimator::SetFactSource([this] {
            client::NavigationFacts facts;
            facts.connectedToRealtime = fake->state != client::RealtimeService::State::Disconnected;
            facts.inRoom = fake->room.has_value();
            // The room properties are asked only while the fake holds a room, because `&&` stops
            // at the first false. Without a room both facts are false.
            facts.customRoomProperty = facts.inRoom && client::RoomProperties::GetInCustomRoom();
            facts.preGameProperty = facts.inRoom && client::RoomProperties::GetPreGame();
            return facts;
        });
        world.Scenes().Add("Menu", library.SceneFrom("menu/menu.json"));
        world.Scenes().Add("Match", [](engine::World&, engine::Scene&) {});
        // The in-match interface is not part of the "Menu" scene. Keeping it across scenes lets a
        // test load "Match" and still find the interface's buttons.
        engine::Object& hud = library.Instantiate(world, "menu/in_match.json");
        world.KeepAcrossScenes(hud);
        world.LoadScene("Menu");
        Frames(2);
        // Click reads laid-out rectangles, so the frames after the size is set give the widgets
        // their places for this window before a test presses anything.
        engine::WidgetInput::Of(world).SetScreenSize(screen);
        Frames(2);
    }
    // Runs before the members and the world are destroyed, so the source is gone while everything
    // it reads still exists.
    ~MenuScene() { client::MenuUIAnimator::SetFactSource(nullptr); }

    // Layout counts y downward from the top and the window's events count it upward, so y is
    // mirrored: on a screen 720 high, a layout y of 700 becomes 20.
    glm::vec2 Window(glm::vec2 point) const { return {point.x, screen.y - point.y}; }
    /// Presses and releases the middle of the widget at `path`, which must be what the pointer lands on.
    void Click(const std::string& path) { Click(world.Find(path), path); }
    /// The same for the widget `target`, named `path` in failures.
    void Click(engine::Object* target, const std::string& path) {
        // A failed assertion returns from this helper only. The test goes on, and the screen check
        // after the click then fails as well.
        ASSERT_NE(target, nullptr) << path;
        ASSERT_TRUE(target->ActiveInHierarchy()) << path;
        const engine::Rect rect = target->GetComponent<engine::RectTransform>()->LaidOut();
        const glm::vec2 middle = rect.position + rect.size * 0.5f;
        // Catches a widget that the layout has pushed past the left or right side at a given
        // window shape.
        ASSERT_GE(middle.x, 0) << path;
        ASSERT_LE(middle.x, screen.x) << path;
        const engine::Widget* hit = engine::WidgetInput::Of(world).WidgetAt(middle);
        ASSERT_NE(hit, nullptr) << path;
        bool onTarget = false;
        // The pointer often lands on a child, such as a button's label, so the target counts as
        // hit when it is the widget's object or any of its ancestors.
        for (const engine::Object* o = &hit->GetObject(); o; o = o->Parent()) onTarget = onTarget || o == target;
        ASSERT_TRUE(onTarget) << path << " is covered by " << hit->GetObject().Path();
        // Press and release go into separate frames, as a real click would arrive, and the frames
        // after the release let the navigation act on it.
        world.GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, true, Window(middle)});
        Frames(1);
        world.GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, false, Window(middle)});
        Frames(3);
    }
    /// Presses and releases Escape.
    void Escape() {
        // Split over two frames like a mouse click; the three frames after the release give the
        // menu time to change state.
        world.GetInput().Push(engine::KeyEvent{engine::Key::Escape, true});
        Frames(1);
        world.GetInput().Push(engine::KeyEvent{engine::Key::Escape, false});
        Frames(3);
    }
    client::MenuUIAnimator& Menu() { return *client::MenuUIAnimator::Instance(); }
    /// The room the fake service holds; the test has entered one.
    online::RoomState& Room() const {
        // The reference points into the optional, so it must be fetched again after the room is
        // left or another is entered. Throwing gives a clear message where dereferencing an empty
        // optional would be undefined.
        std::optional<online::RoomState>& room = fake->room;
        if (!room) throw std::logic_error("The test entered no room");
        return *room;
    }

    glm::vec2 screen;
    engine::TemplateLibrary library;
};

TEST(SettingsScreens, TellWhetherTheyWereOpenedInTheMenuOrDuringAMatch) {
    MenuScene m(glm::vec2(1280, 720));
    m.world.CreateObject("Analytics").AddComponent<client::PlayerEvents>();
    std::vector<std::string> sent;
    // Turns each event into one line such as "settings_screen_shown in menu". An event without
    // "in_game" fails the test and is not added to the list.
    const auto record = [&sent](const std::string& name, const client::PlayerEventProperties& properties) {
        const auto inGame = properties.TryGetValue("in_game");
        ASSERT_TRUE(inGame.has_value()) << name;
        sent.push_back(name + (std::get<bool>(*inGame) ? " in game" : " in menu"));
    };
    // The menu and the match each have their own settings analytics component, so both need the
    // recorder in place of their normal sender.
    for (const char* path : {"UI/Settings", "In-match HUD/Canvas/Menu screen/Panel"}) {
        auto* analytics = m.world.Find(path)->GetComponent<client::SettingsAnalytics>();
        ASSERT_NE(analytics, nullptr) << path;
        analytics->send = record;
    }
    m.Menu().SetLoaded(true);
    m.Frames(3);
    m.Click("UI/Lobby/Panel/Top/Settings");
    m.Click("UI/Settings/Window/Done");
    // A match is entered in two steps: the loading state first, then the start, with a frame
    // between so that the graph has reached loading when the start arrives.
    m.Menu().Loading();
    m.Frames(1);
    m.Menu().GameStarted();
    m.Frames(2);
    m.Click("In-match HUD/Canvas/Menu");
    m.Click("In-match HUD/Canvas/Menu screen/Panel/Window/Resume");
    // Comparing the whole list checks the order too, and fails on an event sent twice or one too
    // many.
    EXPECT_EQ(sent, (std::vector<std::string>{"settings_screen_shown in menu", "settings_screen_hidden in menu",
                                              "settings_screen_shown in game", "settings_screen_hidden in game"}));
}

// The settings screen, from the lobby and from the match menu: the volumes reach the sound output at once and
// are in the profile's file once the screen closes; a region is only stored, and the game only closed, once
// the player has read that it closes and agreed.
TEST(SettingsScreens, KeepTheVolumesAndAskBeforeTheGameClosesForARegion) {
    // Declared before the scene so that the folder outlives it, since the scene's preferences are
    // kept in a file there.
    const kittest::TempFolder temp;
    const std::filesystem::path& folder = temp.Path();
    engine::Environment environment;
    environment.preferences = std::make_shared<engine::Preferences>(folder / "preferences.json");
    MenuScene m(glm::vec2(1280, 720), std::move(environment));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    // The device is shared by the whole process, so volumes set here would carry over into later
    // tests; the end of the test puts them back to 1.
    engine::AudioDevice& device = engine::AudioDevice::Get();

    struct Way {
        const char* open;
        const char* settings;
    };
    const Way ways[] = {
        {"UI/Lobby/Panel/Top/Settings", "UI/Settings"},
        {"In-match HUD/Canvas/Menu screen/Panel/Window/Settings", "In-match HUD/Canvas/Menu screen/Panel/Settings"}};
    // Each pass uses its own volume, 0.25 from the lobby and 0.5 from the match. The second screen
    // must therefore open at 0.25, the value the first one left.
    float sound = 0.25f;
    for (const Way& way : ways) {
        const std::string at(way.settings);
        // True when the path starts with "In-match". Those settings can only be reached from a
        // running match with its menu open, so the match is started first.
        if (at.rfind("In-match", 0) == 0) {
            m.Menu().Loading();
            m.Frames(1);
            m.Menu().GameStarted();
            m.Frames(2);
            m.Click("In-match HUD/Canvas/Menu");
        }
        m.Click(way.open);
        ASSERT_TRUE(m.world.Find(at)->ActiveSelf()) << at;
        const auto* controls = m.world.Find(at + "/Window/Controls")->GetComponent<engine::Text>();
        // Looks for one sentence inside the text, so other lines of the controls may change
        // freely.
        EXPECT_NE(controls->text.find("Q, X or the right button casts ability 1."), std::string::npos)
            << controls->text;
        auto* slider = m.world.Find(at + "/Window/Sound/Slider")->GetComponent<engine::Slider>();
        EXPECT_FLOAT_EQ(slider->value, device.GroupVolume(engine::SoundGroup::Sounds)) << "it opens at what plays";
        slider->SetValue(sound);
        m.world.Find(at + "/Window/Music/Slider")->GetComponent<engine::Slider>()->SetValue(0.5f);
        m.Frames(1);
        EXPECT_FLOAT_EQ(device.GroupVolume(engine::SoundGroup::Sounds), sound) << at;
        EXPECT_FLOAT_EQ(device.GroupVolume(engine::SoundGroup::Music), 0.5f) << at;
        // The label is a whole percentage: 0.25 gives "25%" and 0.5 gives "50%". Both values are
        // exact in binary, so the cast cannot drop to 24 or 49.
        EXPECT_EQ(m.world.Find(at + "/Window/Sound/Value")->GetComponent<engine::Text>()->text,
                  std::to_string(static_cast<int>(sound * 100)) + "%");
        m.Click(at + "/Window/Done");
        EXPECT_FALSE(m.world.Find(at)->ActiveSelf()) << at;
        // A fresh object reads the file from disk, so this checks what was written and not what
        // the game still has in memory. The fallback of -1 is no volume, so a missing key fails.
        const engine::Preferences kept(folder / "preferences.json");
        EXPECT_FLOAT_EQ(kept.GetFloat(client::UI::SettingsScreen::SoundKey, -1), sound) << "in the file: " << at;
        EXPECT_FLOAT_EQ(kept.GetFloat(client::UI::SettingsScreen::MusicKey, -1), 0.5f) << at;
        sound += 0.25f;
    }
    // The next start plays at the kept volumes.
    device.SetGroupVolume(engine::SoundGroup::Sounds, 1);
    client::UI::SettingsScreen::ApplySaved(engine::Preferences(folder / "preferences.json"));
    EXPECT_FLOAT_EQ(device.GroupVolume(engine::SoundGroup::Sounds), 0.5f);

    const std::string at = ways[1].settings;
    m.Click(ways[1].open);
    m.Click(at + "/Window/Regions/SEA");
    // The confirmation is a child of the settings panel. Taking it by reference lets the test
    // watch the same object through both answers.
    const engine::Object& confirm = *m.world.Find(at + "/Region confirm");
    ASSERT_TRUE(confirm.ActiveSelf());
    EXPECT_EQ(confirm.Find("Window/Body")->GetComponent<engine::Text>()->text,
              "The game closes now to change the region. Start it again to play in SEA.");
    m.Click(at + "/Region confirm/Window/Buttons/Cancel");
    EXPECT_FALSE(confirm.ActiveSelf());
    EXPECT_FALSE(m.world.QuitRequested()) << "nothing closes before the player agrees";
    // Cancelling must leave no trace: no region is stored, just as no quit was requested.
    EXPECT_EQ(client::GameRegion::LoadFromPreferences(), std::nullopt);
    m.Click(at + "/Window/Regions/SEA");
    m.Click(at + "/Region confirm/Window/Buttons/Confirm");
    EXPECT_TRUE(m.world.QuitRequested());
    // Read from a new object again, because the choice is of use only if it is on disk by the time
    // the game closes.
    EXPECT_EQ(engine::Preferences(folder / "preferences.json").GetString("region"), "SEA")
        << "the next start finds the region";
    // Puts the shared sound device back for the tests that follow.
    device.SetGroupVolume(engine::SoundGroup::Sounds, 1);
    device.SetGroupVolume(engine::SoundGroup::Music, 1);
}

/// Keeps the addresses the game opens instead of handing them to the desktop.
struct RecordingOpener : engine::AddressOpener {
    std::vector<std::string> opened;
    // Refuses what the engine would not open and keeps no record of it, so `opened` holds only
    // addresses that passed the check.
    bool Open(std::string_view address) override {
        if (!engine::IsOpenableAddress(address)) return false;
        opened.emplace_back(address);
        return true;
    }
};

TEST(LobbyChatServerButton, ShowsOnlyWithAConfiguredLinkAndOpensIt) {
    for (const std::string& link : {std::string(), std::string("https://chat.example.com/skirlane")}) {
        // Held through a shared pointer, so the test can still read the opened addresses after the
        // environment has been handed to the scene.
        auto opener = std::make_shared<RecordingOpener>();
        engine::Environment environment;
        environment.addressOpener = opener;
        MenuScene m(glm::vec2(1280, 720), environment);
        m.world.CreateObject("Queue").AddComponent<client::MainThreadTaskQueue>();
        m.world.CreateObject("Analytics").AddComponent<client::PlayerEvents>();
        client::GameRegion::SaveToPreferences(client::GameRegion::Tag::US);
        // The link goes into the JSON text as it is, so a link used here must contain no quote or
        // backslash.
        const std::string served = R"({"chatServerLink":")" + link + R"("})";
        // Stands in for the network: it calls back at once with the prepared text, so the store
        // gets its answer without any request.
        auto config = std::make_shared<client::RemoteConfigSdk>(
            [served](const auto& done) { done(online::Result<std::string>::Success(served)); });
        m.world.CreateObject("Config").AddComponent<client::RemoteConfigStore>(config);
        m.Menu().SetLoaded(true);
        // The store becomes ready some frames later, not at once. The limit of 100 frames keeps a
        // store that never gets ready from hanging the run; the assertion after the loop reports
        // it.
        for (int i = 0; i < 100 && !client::RemoteConfigStore::InstanceInitialized(); ++i) m.Frames(1);
        ASSERT_TRUE(client::RemoteConfigStore::InstanceInitialized());
        m.Frames(3);

        const std::string path = "UI/Lobby/Panel/Top/Chat server";
        engine::Object* button = m.world.Find(path);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ActiveSelf(), !link.empty()) << "link \"" << link << "\"";
        // With no link the button is hidden and there is nothing to press, so that pass ends here.
        if (link.empty()) continue;
        std::vector<std::string> sent;
        // Replaced before the click, so the event goes to the test's list and not through the
        // normal sender.
        button->GetComponent<client::ChatServerButton>()->send =
            [&sent](const std::string& name, const client::PlayerEventProperties&) { sent.push_back(name); };
        m.Click(path);
        EXPECT_EQ(sent, std::vector<std::string>{"chat_server_button"});
        // Comparing the full list shows that one press opens the address exactly once.
        EXPECT_EQ(opener->opened, std::vector<std::string>{link});
    }
}

TEST(RatingPrompt, TheSupportScreenLeadsToItAndItReportsTheChosenRating) {
    MenuScene m(glm::vec2(1280, 720));
    m.world.CreateObject("Analytics").AddComponent<client::PlayerEvents>();
    m.Menu().SetLoaded(true);
    m.Frames(3);
    // Finds a direct child of "UI" that has the name and is switched on, or null. Requiring it to
    // be active lets the same helper prove both that a screen has opened and that it has closed.
    const auto shown = [&m](const std::string& name) -> engine::Object* {
        for (engine::Object* child : m.world.Find("UI")->Children())
            if (child->Name() == name && child->ActiveSelf()) return child;
        return nullptr;
    };
    m.Click("UI/Lobby/Panel/Top/Support");
    engine::Object* support = shown("Support");
    ASSERT_NE(support, nullptr);
    m.Click(support->Find("Window/Footer/Rate"), "Rate");
    EXPECT_EQ(shown("Support"), nullptr) << "asking for a rating closes the support screen";
    engine::Object* prompt = shown("Rating prompt");
    ASSERT_NE(prompt, nullptr);
    std::vector<std::string> sent;
    // An event with a rating is written as "user_rating 4" and one without as its bare name, so a
    // report that lost its rating would not match the expectation below.
    prompt->GetComponent<client::InAppUserFeedback>()->send = [&sent](const std::string& name,
                                                                      const client::PlayerEventProperties& bag) {
        const auto rating = bag.TryGetValue("rating");
        sent.push_back(rating ? name + " " + std::to_string(std::get<std::int64_t>(*rating)) : name);
    };

    m.Click(prompt->Find("Window/Step 1/Stars/4"), "4");
    // The second step quotes the chosen star, which shows that the press on star 4 was carried
    // over before anything is sent.
    EXPECT_EQ(prompt->Find("Window/Step 2/Why")->GetComponent<engine::Text>()->text,
              "Tell us a bit more about why you chose 4");
    m.Click(prompt->Find("Window/Step 2/Buttons/Send"), "Send");
    EXPECT_EQ(sent, std::vector<std::string>{"user_rating 4"});
    EXPECT_EQ(shown("Rating prompt"), nullptr);
}

/// A window shape that the menus must fit.
struct Shape {
    // Becomes part of the test's name, where the test library accepts only letters, digits and
    // underscores.
    const char* name;
    glm::vec2 size;
};

// The test library finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Shape. Failures then show "960 x 720" where they would otherwise print raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.size.x << " x " << shape.size.y;
}

class MenuSceneAtEachShape : public ::testing::TestWithParam<Shape> {};

TEST_P(MenuSceneAtEachShape, EveryScreenIsReachedAndLeftByItsOwnButtons) {
    MenuScene m(GetParam().size);
    // Until the loaded flag is set, the menu stays on its loading screen; the lobby comes only
    // after it.
    EXPECT_TRUE(client::UI::Loading::IsScreenVisible());
    m.Menu().SetLoaded(true);
    m.Frames(3);
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());

    m.Click("UI/Lobby/Panel/Side/Custom games");
    ASSERT_TRUE(client::UI::CustomGamesViewer::IsScreenVisible());
    online::RoomListing listed{"Ada's room 123", 2, 12, true, {{"CUSTOMROOM", true}}};
    // The list is changed while the viewer is open, so the row counted below must come from an
    // update and not from the moment of opening.
    m.fake->rooms = {listed};
    m.Frames(2);
    const auto& rows = client::UI::CustomGamesViewer::Instance()->roomList;
    ASSERT_EQ(rows.size(), 1u);
    m.Click("UI/Custom games/Panel/Window/Buttons/Create");
    // The fake writes requests down as text; finding "create " at position 0 means that the latest
    // request begins with it. The viewer's Back is pressed next, so the request alone does not
    // move the menu.
    EXPECT_EQ(m.fake->requests.back().rfind("create ", 0), 0u);
    m.Click("UI/Custom games/Panel/Window/Buttons/Back");
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());

    m.Click("UI/Lobby/Panel/Side/Practice");
    ASSERT_TRUE(client::UI::Singleplayer::IsScreenVisible());
    ASSERT_EQ(client::UI::Singleplayer::Instance()->scenarioList.size(), 1u);
    const auto* scenario = client::UI::Singleplayer::Instance()->scenarioList[0].Get();
    ASSERT_NE(scenario, nullptr);
    ASSERT_NE(scenario->scenarioDetails.Get(), nullptr);
    EXPECT_EQ(scenario->scenarioDetails.Get()->text, "You play Tarvick.") << "the row names the hero it is played with";
    m.Click("UI/Pages/Panel/Pages/Practice/Panel/Window/Back");
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());

    m.fake->EnterRoom("Ada's room 123", 3);
    // This property sends the player to the custom room screen: the fact source reads it, the
    // driver sets its bool, and the graph follows within the next frames.
    m.Room().properties["CUSTOMROOM"] = true;
    m.Frames(3);
    ASSERT_TRUE(client::UI::Room::IsScreenVisible());
    // Nothing in the test sets "MAP", so its presence shows that the client wrote it. `at` throws
    // if the property is missing.
    EXPECT_EQ(std::get<std::string>(m.Room().properties.at("MAP")), "quarry") << "the master writes its choice";
    m.Click("UI/Room/Panel/Window/Bots/More");
    m.Click("UI/Room/Panel/Window/Buttons/Leave");
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());

    m.fake->EnterRoom("match-1", 2, 2);
    // Only the pre-game property is set here, so the same kind of room leads to the game info
    // screen and not to the custom room.
    m.Room().properties["PREGAME"] = true;
    m.Frames(3);
    ASSERT_TRUE(client::UI::GameInfo::IsScreenVisible());
    m.Click("UI/Game info/Panel/Window/Buttons/Leave");
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());

    m.Click("UI/Lobby/Panel/Side/Victory road");
    ASSERT_TRUE(client::UI::VictoryRoad::IsScreenVisible());
    // Both directions are checked on each way in and out, because a screen that failed to hide
    // would still pass a test of visibility alone.
    EXPECT_FALSE(client::UI::Lobby::IsScreenVisible());
    m.Click("UI/Victory road/Panel/Close");
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());
    EXPECT_FALSE(client::UI::VictoryRoad::IsScreenVisible());

    m.Click("UI/Lobby/Panel/Side/Add friend");
    ASSERT_TRUE(client::UI::AddFriendScreen::IsScreenVisible());
    m.Click("UI/Add friend/Panel/Close");
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());
    EXPECT_FALSE(client::UI::AddFriendScreen::IsScreenVisible());

    // Once the referral reward is collected, the lobby asks first instead of showing the reward's offer again;
    // either answer closes the question and stays in the lobby.
    client::UI::Lobby::SetReferralRewardCollected([] { return true; });
    const engine::Object& choice = *m.world.Find("UI/Lobby/Panel/Add friend choice");
    // Both answers have the same visible result here, so one loop covers them. ActiveSelf looks at
    // the question itself, not at whether the lobby around it is shown.
    for (const char* button : {"Cancel", "Confirm"}) {
        m.Click("UI/Lobby/Panel/Side/Add friend");
        EXPECT_TRUE(choice.ActiveInHierarchy()) << button;
        m.Click(std::string("UI/Lobby/Panel/Add friend choice/Window/Buttons/") + button);
        EXPECT_FALSE(choice.ActiveSelf()) << button;
        EXPECT_FALSE(client::UI::AddFriendScreen::IsScreenVisible()) << button;
        ASSERT_TRUE(client::UI::Lobby::IsScreenVisible()) << button;
    }
    // Leaves the question open on purpose, then takes the menu away and back through the driver.
    // Without being closed on the way, the question would still be active when the lobby returns.
    m.Click("UI/Lobby/Panel/Side/Add friend");
    m.Menu().SetVictoryRoad(true);
    m.Frames(3);
    m.Menu().SetVictoryRoad(false);
    m.Frames(3);
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());
    EXPECT_FALSE(choice.ActiveSelf()) << "the question is not asked again after another screen";
    // The check is static and would otherwise keep answering true in later tests.
    client::UI::Lobby::SetReferralRewardCollected(nullptr);

    // A reveal opened over the victory road goes back to the road when it is collected.
    m.Click("UI/Lobby/Panel/Side/Victory road");
    client::Item box;
    box.guid = "item_box_common";
    // Called straight on the rewards screen while the road is showing, so the graph has to
    // remember where the reveal came from.
    client::UI::RewardsScreen::Instance()->DisplayItemRewardWithoutProgress("Common Box", "", box, 1);
    m.Frames(3);
    ASSERT_TRUE(client::UI::RewardsScreen::IsScreenVisible());
    m.Click("UI/Rewards/Panel/Card/Collect");
    EXPECT_FALSE(client::UI::RewardsScreen::IsScreenVisible());
    ASSERT_TRUE(client::UI::VictoryRoad::IsScreenVisible());
    m.Click("UI/Victory road/Panel/Close");
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());

    m.Click("UI/Lobby/Panel/Top/Settings");
    // The settings are read by their active flag, as a window opened over the lobby, and not
    // through a screen's visibility.
    EXPECT_TRUE(m.world.Find("UI/Settings")->ActiveSelf());
    m.Click("UI/Settings/Window/Done");
    EXPECT_FALSE(m.world.Find("UI/Settings")->ActiveSelf());

    // Each box's info button, on its row, tells what the boxes hold.
    const engine::Object& boxInfo = *m.world.Find("UI/Lobby/Panel/Box info");
    // Both rows open the same dialog, so it has to be closed before the second row is tried.
    for (const char* row : {"Grand", "Box"}) {
        m.Click(std::string("UI/Lobby/Panel/Boxes/") + row + "/Info");
        EXPECT_TRUE(boxInfo.ActiveSelf()) << row;
        m.Click("UI/Lobby/Panel/Box info/Window/Buttons/Confirm");
        EXPECT_FALSE(boxInfo.ActiveSelf()) << row;
    }
}

TEST_P(MenuSceneAtEachShape, AMatchReturnsThroughTheLoadingState) {
    MenuScene m(GetParam().size);
    m.Menu().SetLoaded(true);
    m.Frames(3);
    m.Menu().Loading();
    m.Frames(2);
    ASSERT_TRUE(client::UI::LoadingGame::IsScreenVisible());
    m.Menu().GameStarted();
    m.Frames(2);
    // In a running match neither the loading screen nor the lobby may be left standing over the
    // game.
    EXPECT_FALSE(client::UI::LoadingGame::IsScreenVisible());
    EXPECT_FALSE(client::UI::Lobby::IsScreenVisible());
    m.Click("In-match HUD/Canvas/Menu");
    ASSERT_TRUE(client::UI::InGameMenu::IsScreenVisible());
    m.Click("In-match HUD/Canvas/Menu screen/Panel/Window/Resume");
    EXPECT_FALSE(client::UI::InGameMenu::IsScreenVisible());
    // Escape opens the match menu and closes it again, as its button does.
    for (const bool shown : {true, false}) {
        m.world.GetInput().Push(engine::KeyEvent{engine::Key::Escape, true});
        m.Frames(1);
        m.world.GetInput().Push(engine::KeyEvent{engine::Key::Escape, false});
        m.Frames(3);
        EXPECT_EQ(client::UI::InGameMenu::IsScreenVisible(), shown);
    }

    // A match without end-of-match records (left, or a scenario) comes back through the loading state; one with
    // records walks the results, rank and rewards screens first.
    m.Menu().GameAbandoned();
    m.Frames(1);
    const engine::Animator* navigation = m.Menu().GetAnimator();
    ASSERT_NE(navigation, nullptr);
    m.Frames(3);
    EXPECT_TRUE(client::UI::Lobby::IsScreenVisible());
    // The in-match interface lives on across scenes, so leaving the match has to switch its canvas
    // off; otherwise it would lie over the lobby.
    EXPECT_FALSE(m.world.Find("In-match HUD/Canvas")->ActiveSelf());
}

TEST_P(MenuSceneAtEachShape, TheLobbysButtonsStillLeadOnAfterAMatchReloadedTheMenuScene) {
    MenuScene m(GetParam().size);
    m.Menu().SetLoaded(true);
    m.Frames(3);
    m.Menu().Loading();
    m.Frames(2);
    // Loading "Match" takes the menu scene away during the loading state, so the lobby reached
    // afterwards belongs to a newly loaded scene.
    m.world.LoadScene("Match");
    m.Menu().GameStarted();
    m.Frames(2);
    m.Menu().GameAbandoned();
    // More frames than elsewhere, as the way back includes loading the menu scene again.
    m.Frames(6);
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());
    // The first pair spells out its type so that the bare braces after it can be taken as the same
    // type. Each entry is a lobby button and the button that leads back.
    for (const auto& [button, back] :
         {std::pair{"UI/Lobby/Panel/Side/Practice", "UI/Pages/Panel/Pages/Practice/Panel/Window/Back"},
          {"UI/Lobby/Panel/Side/Custom games", "UI/Custom games/Panel/Window/Buttons/Back"},
          {"UI/Lobby/Panel/Side/Victory road", "UI/Victory road/Panel/Close"}}) {
        m.Click(button);
        EXPECT_FALSE(client::UI::Lobby::IsScreenVisible()) << button;
        m.Click(back);
        ASSERT_TRUE(client::UI::Lobby::IsScreenVisible()) << back;
    }
}

TEST_P(MenuSceneAtEachShape, ADroppedConnectionDuringAMatchOffersAWayBack) {
    // The way back is its button, or Escape as on every screen with a Back.
    for (const bool byEscape : {false, true}) {
        // A new scene for each way back, since taking one ends the match.
        MenuScene m(GetParam().size);
        m.Menu().SetLoaded(true);
        m.Frames(3);
        m.Menu().Loading();
        m.Frames(1);
        m.Menu().GameStarted();
        m.Frames(2);
        // Raises the client's event directly. The fake's own state is not touched, so the menu
        // must react to the event itself.
        client::RealtimeClient::Instance()->Events().disconnected.Raise("link lost");
        m.Frames(1);
        ASSERT_TRUE(client::UI::DisconnectedMenu::IsScreenVisible());
        // The ordinary menu button is put away while the disconnected menu stands.
        EXPECT_FALSE(m.world.Find("In-match HUD/Canvas/Menu")->ActiveSelf());
        if (byEscape) {
            m.world.GetInput().Push(engine::KeyEvent{engine::Key::Escape, true});
            m.Frames(1);
            m.world.GetInput().Push(engine::KeyEvent{engine::Key::Escape, false});
        } else {
            m.Click("In-match HUD/Canvas/Disconnected/Panel/Window/Back");
        }
        m.Frames(3);
        EXPECT_FALSE(client::UI::InGameMenu::IsScreenVisible()) << byEscape;
        // Either screen is accepted, because the return may still be passing through loading after
        // these frames.
        EXPECT_TRUE(client::UI::Lobby::IsScreenVisible() || client::UI::Loading::IsScreenVisible()) << byEscape;
    }
}

TEST_P(MenuSceneAtEachShape, ButtonsSoundAndTheMenuTrackPlays) {
    MenuScene m(GetParam().size);
    ASSERT_NE(client::MusicController::Instance(), nullptr);
    ASSERT_NE(client::MusicController::Instance()->Source(), nullptr);
    EXPECT_EQ(client::MusicController::Instance()->Source()->clip, "../music/menu.wav");
    m.Menu().SetLoaded(true);
    m.Frames(3);
    const client::MenuUISoundSingleton* sounds = client::MenuUISoundSingleton::Instance();
    ASSERT_NE(sounds, nullptr);
    m.Click("UI/Lobby/Panel/Side/Custom games");
    // Checked after the first click, since the lines below read the source's clip through this
    // pointer.
    ASSERT_NE(sounds->Source(), nullptr) << "a lobby button clicks";
    m.Click("UI/Custom games/Panel/Window/Buttons/Create");
    EXPECT_EQ(sounds->Source()->clip, "ui_click.wav");
    m.Click("UI/Custom games/Panel/Window/Buttons/Back");
    // Back has a sound of its own, so the clip must change from the one left by Create.
    EXPECT_EQ(sounds->Source()->clip, "ui_back.wav");
}

TEST_P(MenuSceneAtEachShape, AnArrowGlidesAtBattleWhileNothingCoversTheLobby) {
    MenuScene m(GetParam().size);
    m.Menu().SetLoaded(true);
    m.Frames(3);
    ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());
    engine::Object* arrow = m.world.Find("UI/Lobby/Panel/Battle hint/Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveSelf());
    // Only the movement between two readings matters, so the test does not depend on where the
    // arrow starts.
    const float start = arrow->GetComponent<engine::RectTransform>()->offset.x;
    m.Frames(12);
    EXPECT_GT(arrow->GetComponent<engine::RectTransform>()->offset.x, start) << "it moves toward the button";
    engine::Object* notice = m.world.Find("Notices/Reconnecting");
    // Switches the notice on by hand, as no backend is connected in the scene. The arrow must go
    // within a frame and return once the notice is off again.
    notice->SetActive(true);
    m.Frames(1);
    EXPECT_FALSE(arrow->ActiveSelf()) << "no hint while the lobby waits for the servers";
    notice->SetActive(false);
    m.Frames(1);
    EXPECT_TRUE(arrow->ActiveSelf());
}

// Both shapes are 720 high and differ only in width, 960 against 1680, so they try the layouts at
// a narrow and a wide end.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuSceneAtEachShape,
                         ::testing::Values(Shape{"FourByThree", {960, 720}}, Shape{"TwentyOneByNine", {1680, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rewards screen's hero, seen by the menus' camera, stands whole on the screen beside the card at every shape,
// with the level-up pop over it and clear of the card; the rewards tester puts the lobby away while its screen
// stands, so nothing of the lobby is drawn over that hero, and brings it back afterwards.
TEST(MenuSceneRewards, TheHeroAndItsLevelUpStandBesideTheCardAtEveryShape) {
    // The folder is static, so it is set once for all the shapes and emptied again at the end.
    client::ScreenTemplates::SetFolder(Content);
    for (const glm::vec2 size : {glm::vec2(1024, 768), glm::vec2(1280, 720), glm::vec2(2560, 1080)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + " x " + std::to_string(static_cast<int>(size.y)));
        MenuScene m(size);
        m.Menu().SetLoaded(true);
        m.Frames(3);
        ASSERT_TRUE(client::UI::Lobby::IsScreenVisible());
        auto& tester = m.world.CreateObject("Rewards tester").AddComponent<client::UI::EndGameRewardsScreenTester>();
        // No waiting time, so the screen should stand within the few frames run below.
        tester.delay = 0;
        m.Frames(3);
        ASSERT_TRUE(tester.Shown());
        client::UI::EndGameRewardsScreen* screen = client::UI::EndGameRewardsScreen::Instance();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(client::UI::Lobby::IsScreenVisible());
        // The lobby's own widgets are checked as well as the screen's flag, because a side panel
        // left active would be drawn over the hero.
        EXPECT_FALSE(m.world.Find("UI/Lobby/Panel/Side")->ActiveInHierarchy());

        const engine::Object* stage = screen->GetObject().Find("Panel/Stage");
        engine::Object* levelUp = screen->GetObject().Find("Panel/Level up");
        const engine::Object* card = screen->GetObject().Find("Panel/Card");
        ASSERT_TRUE(stage && levelUp && card);
        const engine::SceneCamera* camera = engine::SceneCamera::Main(m.world);
        ASSERT_NE(camera, nullptr);
        // A hero's model: a little more than a metre wide and two metres tall, standing on the stage.
        float left = size.x, right = 0, top = size.y, bottom = 0;
        for (const glm::vec3 corner :
             {glm::vec3(-0.6f, 0, 0), glm::vec3(0.6f, 0, 0), glm::vec3(-0.6f, 2.1f, 0), glm::vec3(0.6f, 2.1f, 0)}) {
            const auto point = camera->WorldToScreen(stage->Position() + corner, size);
            // The projection may give no point, and the loop reads it straight after, so the
            // assertion has to come first.
            ASSERT_TRUE(point.has_value());
            left = std::min(left, point->x), right = std::max(right, point->x);
            top = std::min(top, point->y), bottom = std::max(bottom, point->y);
        }
        const engine::Rect cardRect = card->GetComponent<engine::RectTransform>()->LaidOut();
        EXPECT_GE(left, 0) << "the hero is cut by the screen's left edge";
        EXPECT_GE(top, 0);
        EXPECT_LE(bottom, size.y);
        EXPECT_LE(right, cardRect.position.x) << "the card covers the hero";

        // Shown by hand, since no level is gained here; the frame then gives the pop its laid-out
        // place.
        levelUp->SetActive(true);
        m.Frames(1);
        const engine::Rect pop = levelUp->GetComponent<engine::RectTransform>()->LaidOut();
        const float middle = pop.position.x + pop.size.x / 2;
        EXPECT_GE(pop.position.x, 0);
        EXPECT_LE(pop.position.x + pop.size.x, cardRect.position.x) << "the level-up pop runs into the card";
        EXPECT_TRUE(middle >= left && middle <= right) << "the level-up pop stands away from the hero";
        // The pop's lower edge may reach at most a quarter of the way down the hero. With the head
        // at 100 and the feet at 500, the limit is 200.
        EXPECT_LE(pop.position.y + pop.size.y, top + (bottom - top) * 0.25f) << "the pop covers the hero's body";

        screen->DonePressed();
        m.Frames(3);
        // The screen is gone at this point, so the `screen`, `stage`, `levelUp` and `card`
        // pointers must not be used any more.
        EXPECT_EQ(client::UI::EndGameRewardsScreen::Instance(), nullptr);
        EXPECT_TRUE(client::UI::Lobby::IsScreenVisible()) << "the lobby comes back once the screen has gone";
    }
    client::ScreenTemplates::SetFolder({});
}

// In a custom room Escape first closes an open list, the mode list among them, and then leaves the room as its Leave
// button does, the way Escape presses the Back of every other screen.
TEST(MenuSceneRooms, EscapeClosesTheModeListThenLeavesTheRoom) {
    MenuScene m(glm::vec2(1280, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    m.fake->EnterRoom("Ada's room 123", 3);
    m.Room().properties["CUSTOMROOM"] = true;
    m.Frames(3);
    ASSERT_TRUE(client::UI::Room::IsScreenVisible());
    m.Click("UI/Room/Panel/Window/Mode/Select");
    // The same dropdown is read before and after the key, so the test sees this list close and not
    // merely some change of screen.
    const auto* modes = m.world.Find("UI/Room/Panel/Window/Mode/Select")->GetComponent<engine::Dropdown>();
    ASSERT_NE(modes, nullptr);
    ASSERT_TRUE(modes->IsOpen());
    m.Escape();
    EXPECT_FALSE(modes->IsOpen());
    EXPECT_TRUE(client::UI::Room::IsScreenVisible()) << "the first Escape only closes the list";
    m.Escape();
    EXPECT_TRUE(client::UI::Lobby::IsScreenVisible()) << "Escape leaves the room";
    // Checks the service too: the lobby could be visible while the player still held a place in
    // the room.
    EXPECT_FALSE(m.fake->room.has_value());
}

// While the search runs Escape presses its Cancel, and on the pre-game screen it leaves the room as Leave does.
TEST(MenuSceneEscape, TheSearchAndThePreGameScreenGoBackAsTheirButtonsDo) {
    MenuScene m(glm::vec2(1280, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    client::MatchmakingOverlay* search = client::MatchmakingOverlay::Instance();
    ASSERT_NE(search, nullptr);
    // Starts the search's display directly on the overlay, with a made-up ticket, because there is
    // no backend to start one.
    search->MatchmakingStarted(std::string("ticket-1"));
    search->searching.ticket = "ticket-1";
    m.Frames(2);
    engine::Object* cancel = m.world.Find("UI/Matchmaking/Search/Cancel");
    ASSERT_TRUE(cancel && cancel->ActiveInHierarchy());
    int cancels = 0;
    // Counts presses of the button itself, so the test shows that Escape goes through Cancel and
    // not past it. The subscription has to be kept in a variable to stay in force until the check.
    const kit::Subscription pressed =
        cancel->GetComponent<engine::Button>()->clicked.Subscribe([&cancels] { ++cancels; });
    m.Escape();
    EXPECT_EQ(cancels, 1) << "Escape presses the search's Cancel";
    EXPECT_TRUE(client::UI::Lobby::IsScreenVisible());
    // Without a backend nobody answers the cancel; the search stops as the backend's answer would stop it.
    search->LeaveWithoutTicket();
    m.Frames(2);

    m.fake->EnterRoom("match-1", 2, 2);
    m.Room().properties["PREGAME"] = true;
    m.Frames(3);
    ASSERT_TRUE(client::UI::GameInfo::IsScreenVisible());
    m.Escape();
    EXPECT_TRUE(client::UI::Lobby::IsScreenVisible()) << "Escape leaves the pre-game screen";
    EXPECT_FALSE(m.fake->room.has_value());
}

// The Add a friend dialog gives its field the keyboard as it opens; one Escape still closes it, as Escape closes the
// other dialogs, whether or not a name was typed, and the friends panel beneath it stays until the next press.
TEST(MenuSceneEscape, OnePressClosesTheAddFriendDialogWhoseFieldHasTheKeyboard) {
    MenuScene m(glm::vec2(1280, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    m.Click("UI/Lobby/Panel/Side/Friends");
    engine::Object* panel = m.world.Find("UI/Friends");
    engine::Object* dialog = m.world.Find("UI/Friends/Add friend");
    ASSERT_TRUE(panel && dialog);
    const auto* field = m.world.Find("UI/Friends/Add friend/Card/Input")->GetComponent<engine::TextInput>();
    // An empty field and a filled one are both tried, so that a typed name cannot make the first
    // Escape do something else.
    for (const std::string typed : {"", "ada"}) {
        SCOPED_TRACE("typed \"" + typed + "\"");
        m.Click("UI/Friends/Window/Add");
        ASSERT_TRUE(dialog->ActiveInHierarchy());
        // Without the keyboard in the field, the typed text below would go nowhere and the Escape
        // check would miss the case it is for.
        ASSERT_EQ(engine::WidgetInput::Of(m.world).Focused(), field);
        m.world.GetInput().Push(engine::TextEvent{typed});
        m.Frames(1);
        EXPECT_EQ(field->text, typed);
        m.Escape();
        EXPECT_FALSE(dialog->ActiveSelf()) << "one press closes the dialog";
        // The field must give the keyboard back when its dialog closes; a hidden field that kept
        // it would go on receiving keys.
        EXPECT_EQ(engine::WidgetInput::Of(m.world).Focused(), nullptr);
        EXPECT_TRUE(panel->ActiveInHierarchy()) << "the press closes only the dialog";
    }
    m.Escape();
    EXPECT_FALSE(panel->ActiveInHierarchy()) << "the next press closes the friends panel";
}

// A party's chat log keeps more lines than its panel holds: the older ones are cut at the panel's top edge, so that
// none of them draws over the Quick chat button above it or outside the panel, at every shape.
TEST(MenuSceneChat, TheLogsOlderLinesStayInsideItsPanel) {
    for (const glm::vec2 size : {glm::vec2(1024, 768), glm::vec2(1280, 720), glm::vec2(2560, 1080)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + " x " + std::to_string(static_cast<int>(size.y)));
        MenuScene m(size);
        m.Menu().SetLoaded(true);
        m.Frames(3);
        engine::Object* chat = m.world.Find("UI/Lobby/Panel/Chat");
        ASSERT_NE(chat, nullptr);
        // There is no party in this scene, so the chat and its button are switched on by hand.
        chat->SetActive(true);
        engine::Object* button = chat->Find("Chat button");
        ASSERT_NE(button, nullptr);
        button->SetActive(true);
        m.Frames(1);
        auto* log = chat->Find("Log")->GetComponent<client::UI::Chat::ChatLog>();
        ASSERT_NE(log, nullptr);
        for (int i = 0; i < 8; ++i)
            log->Add({"Bramble", "Line " + std::to_string(i), std::chrono::system_clock::now()});
        m.Frames(1);
        const auto* canvas = m.world.Find("UI")->GetComponent<engine::UiCanvas>();
        ASSERT_NE(canvas, nullptr);
        const engine::Rect panel = chat->Find("Log/Panel")->GetComponent<engine::RectTransform>()->LaidOut();
        const engine::Rect quick = button->GetComponent<engine::RectTransform>()->LaidOut();
        const engine::Object* lines = chat->Find("Log/Panel/Lines");
        ASSERT_GE(lines->ChildCount(), 8u);
        int seen = 0;
        for (std::size_t i = 0; i < lines->ChildCount(); ++i) {
            const engine::Object& line = lines->Child(i);
            const engine::WidgetNode* node = canvas->NodeOf(*line.GetComponent<engine::Text>());
            ASSERT_NE(node, nullptr);
            // What is really drawn is the line's rectangle cut by its clip, if it has one. A line
            // from y 90 to 110 under a clip starting at 100 is drawn from 100 to 110.
            const engine::Rect drawn = node->clip ? node->place.rect.Intersection(*node->clip) : node->place.rect;
            // A line cut away completely has no width or height left; it draws nothing and so
            // cannot break the rules below.
            if (drawn.size.x <= 0 || drawn.size.y <= 0) continue;
            ++seen;
            // Half a unit of tolerance allows for rounding in the layout.
            EXPECT_GE(drawn.position.y, panel.position.y - 0.5f) << "line " << i << " rises above the panel";
            EXPECT_LE(drawn.position.y + drawn.size.y, panel.position.y + panel.size.y + 0.5f) << "line " << i;
            const engine::Rect over = drawn.Intersection(quick);
            EXPECT_TRUE(over.size.x <= 0 || over.size.y <= 0) << "line " << i << " draws over Quick chat";
        }
        // Guards against an empty success: if every line were cut away, the loop above would have
        // checked nothing.
        EXPECT_GE(seen, 4) << "the newest lines show";
        const engine::Object& newest = lines->Child(lines->ChildCount() - 1);
        EXPECT_EQ(newest.GetComponent<engine::Text>()->text, "Bramble: Line 7");
    }
}

// While the backend's socket reconnects the lobby says so, and the friends and the referral stay in reach.
TEST(MenuSceneReconnecting, TheNoticeLeavesTheSocialEntriesInReach) {
    MenuScene m(glm::vec2(960, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    m.world.Find("Notices/Reconnecting")->SetActive(true);
    m.Frames(1);
    for (const char* path : {"UI/Lobby/Panel/Side/Friends", "UI/Lobby/Panel/Side/Add friend"}) {
        const engine::Object* target = m.world.Find(path);
        ASSERT_NE(target, nullptr) << path;
        const engine::Rect rect = target->GetComponent<engine::RectTransform>()->LaidOut();
        // Asks only what the pointer would land on, without pressing, so the lobby stays as it is
        // for the second entry.
        const engine::Widget* hit = engine::WidgetInput::Of(m.world).WidgetAt(rect.position + rect.size * 0.5f);
        ASSERT_NE(hit, nullptr) << path;
        bool onTarget = false;
        for (const engine::Object* o = &hit->GetObject(); o; o = o->Parent()) onTarget = onTarget || o == target;
        EXPECT_TRUE(onTarget) << path << " is covered by " << hit->GetObject().Name();
    }
}

// The reconnecting notice draws over every dialog, the name prompt's shade among them, so that a player in one can
// read that the game is reconnecting; it takes none of their presses, and it goes with the lobby.
TEST(MenuSceneReconnecting, TheNoticeDrawsOverEveryDialogAndTakesNoPress) {
    MenuScene m(glm::vec2(1280, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    engine::Object* notice = client::UI::Lobby::Instance()->reconnectingOverlay.Get();
    ASSERT_NE(notice, nullptr);
    notice->SetActive(true);
    const engine::Text* message = notice->Find("Message")->GetComponent<engine::Text>();
    // Where a widget comes in the order the canvases draw, or -1 for one not drawn.
    const auto drawnAt = [&m](const engine::Widget* widget) {
        long at = 0;
        for (const engine::UiCanvas* canvas : engine::CanvasesInOrder(m.world))
            for (const engine::WidgetNode& node : canvas->Nodes()) {
                if (node.widget.Get() == widget) return at;
                ++at;
            }
        return -1L;
    };
    for (const char* path : {"UI/Onboarding/Username", "UI/Onboarding/Username/Custom name", "UI/Friends",
                             "UI/Friends/Add friend", "UI/Lobby/Panel/Box info"}) {
        SCOPED_TRACE(path);
        engine::Object* dialog = m.world.Find(path);
        ASSERT_NE(dialog, nullptr);
        // Remembers only what this step has to switch on: the dialog and its ancestors as far as
        // they are off, stopping at the first object already visible. A dialog nested in a closed
        // panel thus opens together with that panel, and exactly these are closed again
        // afterwards.
        std::vector<engine::Object*> opened;
        for (engine::Object* o = dialog; o && !o->ActiveInHierarchy(); o = o->Parent())
            if (!o->ActiveSelf()) opened.push_back(o);
        for (engine::Object* o : opened) o->SetActive(true);
        m.Frames(1);
        // Taken anew for each dialog, as opening one adds nodes and shifts the numbers. If the
        // notice were not drawn at all, this would be -1 and every comparison below would fail.
        const long noticeAt = drawnAt(message);
        int beneath = 0;
        for (const engine::Widget* widget : dialog->GetComponentsInChildren<engine::Widget>()) {
            const long at = drawnAt(widget);
            if (at < 0) continue;
            ++beneath;
            EXPECT_LT(at, noticeAt) << widget->GetObject().Path() << " draws over the notice";
        }
        // At least three drawn widgets are required, so a dialog that did not open cannot pass
        // unnoticed.
        EXPECT_GT(beneath, 2);
        const engine::Rect rect = notice->GetComponent<engine::RectTransform>()->LaidOut();
        const engine::Widget* hit = engine::WidgetInput::Of(m.world).WidgetAt(rect.position + rect.size * 0.5f);
        // Walks up from the hit widget, so a press landing on any child of the notice would be
        // found too. With nothing hit, the loop does not run.
        for (const engine::Object* o = hit ? &hit->GetObject() : nullptr; o; o = o->Parent())
            EXPECT_NE(o, notice) << "the notice takes a press";
        for (engine::Object* o : opened) o->SetActive(false);
        m.Frames(1);
    }
    m.Click("UI/Lobby/Panel/Side/Custom games");
    ASSERT_TRUE(client::UI::CustomGamesViewer::IsScreenVisible());
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "the notice is the lobby's";
}

// A dialog over the lobby takes every press: the lobby's buttons beneath it cannot be reached.
TEST(MenuSceneDialogs, ADialogOverTheLobbyTakesEveryPress) {
    MenuScene m(glm::vec2(1280, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    const engine::Object* practice = m.world.Find("UI/Lobby/Panel/Side/Practice");
    ASSERT_NE(practice, nullptr);
    const engine::Rect rect = practice->GetComponent<engine::RectTransform>()->LaidOut();
    const glm::vec2 middle = rect.position + rect.size * 0.5f;
    // True when the pointer at the Practice button's middle lands on that button or on something
    // within it; false also when it lands on nothing.
    const auto onPractice = [&] {
        const engine::Widget* hit = engine::WidgetInput::Of(m.world).WidgetAt(middle);
        for (const engine::Object* o = hit ? &hit->GetObject() : nullptr; o; o = o->Parent())
            if (o == practice) return true;
        return false;
    };
    // Proves that the spot can be reached while no dialog is open. Without this, the false results
    // below would say nothing about the dialogs.
    ASSERT_TRUE(onPractice());
    for (const char* path : {"UI/Onboarding/Username", "UI/Level up/Panel", "UI/Rewards/Panel",
                             "UI/Rewards summary/Panel", "UI/Referrer offer/Panel", "UI/Party invitation/Panel"}) {
        engine::Object* dialog = m.world.Find(path);
        ASSERT_NE(dialog, nullptr) << path;
        std::vector<engine::Object*> opened;
        for (engine::Object* o = dialog; o && !o->ActiveInHierarchy(); o = o->Parent())
            if (!o->ActiveSelf()) opened.push_back(o);
        for (engine::Object* o : opened) o->SetActive(true);
        m.Frames(1);
        EXPECT_FALSE(onPractice()) << path << " lets a press through to the lobby";
        // Closes what was opened, so that the next dialog is tested on its own and not behind this
        // one.
        for (engine::Object* o : opened) o->SetActive(false);
        m.Frames(1);
    }
}

// The lobby's own dialogs (the Quick chat picker, the party member's dialogue, the box and friend choices) take
// every press while open, on whatever lies around them, the party's slots that are authored after the picker
// among them.
TEST(MenuSceneDialogs, EachLobbyDialogTakesThePressesOnEverythingAroundIt) {
    MenuScene m(glm::vec2(1280, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    engine::Object* lobby = m.world.Find("UI/Lobby");
    ASSERT_NE(lobby, nullptr);
    // Counts the ancestor itself as within, so a hit on the dialog's own background is accepted as
    // well as one on its contents.
    const auto within = [](const engine::Object* object, const engine::Object& ancestor) {
        for (; object; object = object->Parent())
            if (object == &ancestor) return true;
        return false;
    };
    for (const char* path : {"UI/Lobby/Panel/Chat/Phrases", "UI/Lobby/Panel/Party/Kick/Dialogue",
                             "UI/Lobby/Panel/Add friend choice", "UI/Lobby/Panel/Box info"}) {
        engine::Object* dialog = m.world.Find(path);
        ASSERT_NE(dialog, nullptr) << path;
        // Collected before the dialog is opened: the lobby's widgets that take the pointer and lie
        // outside the dialog, whatever their place in the authored order.
        std::vector<const engine::Widget*> around;
        for (const engine::Widget* widget : lobby->GetComponentsInChildren<engine::Widget>())
            if (widget->TakesPointer() && !within(&widget->GetObject(), *dialog)) around.push_back(widget);
        dialog->SetActive(true);
        m.Frames(1);
        int tried = 0;
        for (const engine::Widget* widget : around) {
            const engine::Rect rect = widget->GetObject().GetComponent<engine::RectTransform>()->LaidOut();
            const glm::vec2 middle = rect.position + rect.size * 0.5f;
            // Skips widgets without width and those whose middle lies outside the 1280 by 720
            // window, where no press could land.
            if (rect.size.x <= 0 || middle.x < 0 || middle.y < 0 || middle.x > 1280 || middle.y > 720) continue;
            ++tried;
            const engine::Widget* hit = engine::WidgetInput::Of(m.world).WidgetAt(middle);
            // Hitting nothing counts as a failure too: the dialog itself has to take the press.
            EXPECT_TRUE(hit && within(&hit->GetObject(), *dialog))
                << path << " lets a press through to " << widget->GetObject().Path();
        }
        // More than eight spots must really have been tried, so the test cannot pass because
        // everything was skipped.
        EXPECT_GT(tried, 8) << path;
        dialog->SetActive(false);
        m.Frames(1);
    }
}

// Rooms that close in the same update as a new one opens keep the list in the order the rooms came.
TEST(MenuSceneRooms, ANewRoomListsBelowTheRoomsThatStayWhenOthersCloseInTheSameUpdate) {
    MenuScene m(glm::vec2(960, 720));
    m.Menu().SetLoaded(true);
    m.Frames(3);
    m.Click("UI/Lobby/Panel/Side/Custom games");
    ASSERT_TRUE(client::UI::CustomGamesViewer::IsScreenVisible());
    const auto room = [](const char* name) { return online::RoomListing{name, 1, 12, true, {{"CUSTOMROOM", true}}}; };
    m.fake->rooms = {room("Ada"), room("Bo"), room("Cy")};
    m.Frames(2);
    // "Ada" and "Bo" close in the very update that brings "Di", while "Cy" stays. If the new room
    // took over a freed row in its old place, "Di" would come out above "Cy".
    m.fake->rooms = {room("Cy"), room("Di")};
    m.Frames(2);
    std::vector<std::string> shown;
    // Reads the rows in child order, which is the order of the list, and leaves out children that
    // are switched off or are not room rows.
    for (const engine::Object* row : m.world.Find("UI/Custom games/Panel/Window/List/Content")->Children())
        if (const auto* listed = row->GetComponent<client::UI::LobbyRoomTemplate>(); listed && row->ActiveSelf())
            shown.push_back(listed->RoomName);
    EXPECT_EQ(shown, (std::vector<std::string>{"Cy", "Di"}));
}

} // namespace
