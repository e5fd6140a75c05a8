/*
 * Draws the meta screens offscreen, saves each picture as a PNG and checks widget state where a
 * picture alone proves too little. The fixture supplies a server, a player and a canvas object; a
 * test hangs screens under that canvas, calls BringUp, puts a screen into some state and calls
 * Shot, which runs frames before it renders. Screens are mostly reached through their static
 * Instance and ShowScreen, so one is hidden or closed before another is drawn in its place.
 * Several tests stop the server midway to draw what a screen shows when its request gets no
 * answer.
 */
#include "client/assets/asset_db.h"
#include "client/flow/flow_types.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/lobby/user_names.h"
#include "client/flow/match_start/match_starter.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/heroes/hero_screens.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/progression/end_game_rank_screen.h"
#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/end_game_screen.h"
#include "client/meta/progression/lootbox_buttons.h"
#include "client/meta/progression/referral_reward_screen.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/victory_road.h"
#include "client/meta/social/friends_list.h"
#include "client/meta/social/lobby_chat.h"
#include "client/meta/social/party_invite_overlay.h"
#include "client/meta/social/party_panel.h"
#include "client/meta/social/referral_screens.h"
#include "client/meta/social/share_sheet_screen.h"
#include "client/modes/arena/practice_arena.h"
#include "platform/engine/gpu/image.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/widgets/panel.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/text_input.h"
#include "platform/engine/widgets/theme.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/ui_renderer.h"
#include "platform/sdk/clipboard.h"
#include "platform/sdk/share_sheet.h"
#include "tests/engine/gpu/render_fixture.h"
#include "tests/meta/meta_fixture.h"

#include <cctype>
#include <filesystem>
#include <string>

using namespace client;

namespace {

/// The meta screens drawn offscreen at 1280 x 720, with long names, empty lists and a refusing server.
class MetaShots : public RenderTest {
protected:
    // The server, the player and its world are members and so exist before SetUp runs. The two
    // renderers are made here, after the base class has done its own set-up.
    void SetUp() override {
        RenderTest::SetUp();
        // Shot writes into this folder. A folder that exists already is no error for
        // create_directories.
        std::filesystem::create_directories(SKIRLANE_SHOTS_DIR);
        renderer_ = std::make_unique<engine::SceneRenderer>([] { return glm::ivec2(1280, 720); });
        ui_ = std::make_unique<engine::UiRenderer>(engine::Theme::Default(), metatest::Source / "content");
        renderer_->AddOverlay(ui_->Pass());
        player_.world->CreateObject("Camera").AddComponent<engine::SceneCamera>();
        auto& canvas = canvasObject_.AddComponent<engine::UiCanvas>();
        // Equal to the size of the picture, so one canvas unit is one pixel. The party test relies
        // on this when it uses laid-out rectangles as pixel ranges.
        canvas.referenceResolution = {1280, 720};
    }
    /// Draws after `frames` frames and saves the picture; `covered`: a screen lies over the middle.
    engine::Image Shot(const std::string& name, int frames = 20, bool covered = true) {
        // Each frame is 1/30 s: the default 20 frames give about 0.7 s for animations to move, and
        // 400 give about 13 s. Frames add up over successive shots of one test.
        for (int i = 0; i < frames; ++i) player_.world->RunFrame(1.0f / 30);
        const engine::Image image = renderer_->RenderToImage(*player_.world, {1280, 720});
        image.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/meta_" + name + ".png");
        // A rough test that a screen is up: the middle pixel must differ from one near the top
        // corner. Pass false for panels that leave the middle free, where both pixels may show the
        // same background. The PNG is written before the check, so a failed shot still leaves its
        // picture to look at.
        const glm::ivec4 centre = glm::ivec4(image.At(640, 360));
        const glm::ivec4 corner = glm::ivec4(image.At(4, 4));
        if (covered) EXPECT_NE(centre, corner) << name << ": something covers the middle";
        return image;
    }
    // These three must stay in this order: the player is built from the server, and the canvas
    // object is created in the player's world. Destruction runs the other way, so the player goes
    // while its server object still exists.
    metatest::Server server_;
    metatest::Player player_{server_, "shots-device-0001"};
    engine::Object& canvasObject_ = player_.world->CreateObject("UI");
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::unique_ptr<engine::UiRenderer> ui_;
};

TEST_F(MetaShots, ProgressionScreens) {
    // All five screens are built before the backend is up, and are then shown one at a time, since
    // they share the middle of one canvas.
    player_.Screen("meta/screens/victory_road.json", &canvasObject_);
    player_.Screen("meta/screens/rank_screen.json", &canvasObject_);
    player_.Screen("meta/screens/rewards_screen_end.json", &canvasObject_);
    player_.Screen("meta/screens/rewards_screen.json", &canvasObject_);
    player_.Screen("meta/screens/rewards_summary_screen.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());
    // Both calls are awaited, so the road is drawn after the grant and the refresh have finished.
    ASSERT_TRUE(player_.Await(player_.backend->AddMedals(150)));
    ASSERT_TRUE(player_.Await(player_.backend->Refresh()));

    MenuUIAnimator::Instance()->SetVictoryRoad(true);
    Shot("victory_road");
    MenuUIAnimator::Instance()->SetVictoryRoad(false);
    // With the road closed no screen has to cover the middle, hence false.
    Shot("lobby_empty", 4, false);

    UI::EndGameRankScreen::Instance()->Setup(MetaContent::Catalogue()->tiers, 4, 11, 2);
    UI::EndGameRankScreen::ShowScreen();
    // Two pictures of one animation: the first after 30 frames, 1 s, and the second after 30 + 200
    // = 230 frames, about 7.7 s, when the walk should have ended.
    Shot("rank_walk", 30);
    Shot("rank_done", 200);
    UI::EndGameRankScreen::HideScreen();

    EndGameRewardsScreenInitInfo record;
    record.experienceBefore = 90;
    record.medalsBefore = 120;
    auto rewards = std::make_shared<DetailedRewards>(40, 25, 3, true, 0.5f, 0.1f, 0.1f, true, 2);
    rewards->onboarding = true; // Every row shows.
    rewards->onboardingMedalsTarget = 60;
    record.rewards = rewards;
    // The record is handed over before the screen is shown, so the first drawn frame already has
    // its values to start from.
    UI::EndGameRewardsScreen::Instance()->Refresh(record);
    UI::EndGameRewardsScreen::ShowScreen();
    // Taken 2 s in, while the bars should still be moving; the next picture comes another 400
    // frames, about 13 s, later.
    Shot("rewards_filling", 60);
    Shot("rewards_done", 400);
    UI::EndGameRewardsScreen::HideScreen();

    // An empty list must still give a screen: this shot keeps the check that something covers the
    // middle.
    UI::RewardsSummaryScreen::Instance()->Display({});
    UI::RewardsSummaryScreen::ShowScreen();
    Shot("summary_empty", 4);
    // Called on the screen while it is up, so the two entries have to replace the empty state
    // without another ShowScreen.
    UI::RewardsSummaryScreen::Instance()->Display(
        {{"item_coins", 30, "icons/medal.svg"}, {"item_token_oolmara", 1, "icons/hero_oolmara.svg"}});
    Shot("summary_two", 4);
    UI::RewardsSummaryScreen::HideScreen();

    // A box the backend does not open: its reveal says so.
    auto& box = player_.world->CreateObject("Box").AddComponent<UI::LootboxButton>();
    box.lootboxItem = "item_box_grand"; // None held.
    box.Pressed();
    // The press starts a collection; the reveal is shown once the button no longer reports one in
    // progress, so that the picture has the outcome and not the wait.
    ASSERT_TRUE(player_.Pump([&] { return !box.IsBeingCollected(); }));
    UI::RewardsScreen::ShowScreen(); // The menu shows it on entering its reward state.
    Shot("lootbox_not_opened", 60);
}

// The lobby's box panel before the backend answers, with no box and with one; then with the server gone.
TEST_F(MetaShots, LobbyBoxesInEachState) {
    engine::Object& boxes = player_.Screen("meta/screens/lobby_boxes.json", &canvasObject_);
    // Reads the object's own flag, not that of its parents. The path must exist in the template,
    // because the result of Find is dereferenced.
    const auto shown = [&](const char* path) { return boxes.Find(path)->ActiveSelf(); };
    Shot("boxes_before_backend", 2, false);
    // Before the backend answers, either line may show, or neither; only both together would fail.
    EXPECT_FALSE(shown("Box/None") && shown("Box/Open")) << "one line of text at a time";
    ASSERT_TRUE(player_.BringUp());
    Shot("boxes_none", 10, false);
    EXPECT_TRUE(shown("Box/None"));
    EXPECT_FALSE(shown("Box/Open"));
    // The countdown reward is how the test comes by a box. Once the refresh is in, the panel has
    // to swap its None line for the Open one.
    ASSERT_TRUE(player_.Await(player_.backend->GiveCountdownReward()));
    ASSERT_TRUE(player_.Await(player_.backend->Refresh()));
    Shot("boxes_one", 10, false);
    EXPECT_TRUE(shown("Box/Open"));
    EXPECT_FALSE(shown("Box/None"));
    // The player still holds a box when the server stops, so the press is made on a panel that
    // offers one. Nothing is asserted afterwards; the picture, 1 s later, shows how the panel
    // takes it.
    server_.process->Stop(SIGTERM);
    boxes.Find("Box")->GetComponent<UI::LootboxButton>()->Pressed();
    Shot("boxes_refusing_server", 30, false);
}

// The rewards screen with the selected hero's model on the screen's own stage, seen by the menus' camera.
TEST_F(MetaShots, RewardsScreenShowsTheHeroOnItsStage) {
    const auto baked = PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    // Turned into a pointer so that a failed load ends the test at the assertion below, before
    // anything is dereferenced.
    const PracticeArena* arena = baked ? &*baked : nullptr;
    ASSERT_NE(arena, nullptr);
    InstallMatchStarter(*player_.world, *arena);
    RoomCatalogue::EnsureLoaded();
    engine::Object& camera = *player_.world->Find("Camera");
    // The hero stands in the 3D scene, so the camera has to be placed for it. With a vertical view
    // of 30 degrees, a plane 9 units ahead shows about 2 x 9 x tan(15 degrees) = 4.8 units of
    // height.
    camera.local.position = {0, 1.1f, -9};
    camera.GetComponent<engine::SceneCamera>()->fovY = 30;
    player_.Screen("meta/screens/rewards_screen_end.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());
    EndGameRewardsScreenInitInfo record;
    record.experienceBefore = 20;
    record.rewards = std::make_shared<DetailedRewards>(10, 12, 0, false, 0, 0, 0, true, 0);
    UI::EndGameRewardsScreen& screen = *UI::EndGameRewardsScreen::Instance();
    screen.Refresh(record);
    UI::EndGameRewardsScreen::ShowScreen();
    // Some 6.7 s pass here before the checks below look for the hero, giving the screen time to
    // make the model and its rig.
    Shot("rewards_hero", 200);
    ASSERT_NE(screen.heroManager.Get(), nullptr);
    engine::Object* hero = screen.heroManager.Get()->HeroInstance();
    ASSERT_NE(hero, nullptr);
    // A victory: the hero cheers once its rig stands.
    const auto* rig = hero->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(rig, nullptr);
    // The cheer is read from the animator's parameter, since a still picture cannot tell a jump
    // from a pose.
    EXPECT_TRUE(rig->GetBool("Jump"));
    // The view factory is static and would outlast this test's world, so it is emptied once the
    // hero has been drawn and checked.
    MenuHeroManager::SetViewFactory({});
}

// The hero-unlocked and referral reward screens, each with its hero's model on the screen's own stage.
TEST_F(MetaShots, RevealsStandTheirHeroesOnTheirStages) {
    const auto baked = PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    ASSERT_TRUE(baked.has_value());
    InstallMatchStarter(*player_.world, *baked);
    RoomCatalogue::EnsureLoaded();
    AssetDB::SetContentFolder(SKIRLANE_BAKED_CONTENT);
    engine::Object& camera = *player_.world->Find("Camera");
    camera.local.position = {0, 1.1f, -9};
    camera.GetComponent<engine::SceneCamera>()->fovY = 30;
    player_.Screen("meta/screens/hero_rewards_screen.json", &canvasObject_);
    player_.Screen("meta/screens/referral_reward_screen.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());

    UI::HeroRewardsScreen& unlocked = *UI::HeroRewardsScreen::Instance();
    // The reward names the hero to stand on the stage, so it is given before the screen is shown.
    unlocked.Initialize({"Yssolin", "item_token_yssolin", 1});
    UI::HeroRewardsScreen::ShowScreen();
    Shot("hero_unlocked", 60);
    // The instance is checked after the shot, whose 60 frames give the screen 2 s to make it.
    ASSERT_NE(unlocked.heroManager.Get()->HeroInstance(), nullptr);
    EXPECT_EQ(unlocked.heroClass.Get()->text, "Mage");
    // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
    // text begins with the Ninja line. The lines that follow are left open, and the whole text is
    // printed on failure.
    EXPECT_EQ(unlocked.classCounts.Get()->text.rfind("Ninja 1 / 2\n", 0), 0u) << unlocked.classCounts.Get()->text;
    unlocked.Dismiss();
    UI::HeroRewardsScreen::HideScreen();

    // Unlike the unlock screen, this one is given no reward by the test; it has to find its hero
    // by itself.
    UI::ReferralRewardScreen::ShowScreen();
    Shot("referral_reward", 60);
    ASSERT_NE(UI::ReferralRewardScreen::Instance()->heroManager.Get()->HeroInstance(), nullptr);
    UI::ReferralRewardScreen::HideScreen();
    MenuHeroManager::SetViewFactory({});
}

TEST_F(MetaShots, ResultsWithLongNames) {
    player_.Screen("meta/screens/results_screen.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());
    // Each call makes a record of its own, so that one row can be changed later without touching
    // the others.
    const auto row = [](std::string name, bool human, std::int32_t kills, EndGamePlayerStats::GameType type) {
        auto info = std::make_shared<EndGamePlayerInfo>();
        info->displayName = std::move(name);
        info->isHuman = human;
        info->heroName = "Krundle";
        info->heroIcon = "hero_krundle";
        info->stats = {kills, 3, 0, 2, type};
        return info;
    };
    const auto team = EndGamePlayerStats::GameType::TeamMode;
    EndGameScreenInitInfo record;
    // 301 s is 5 minutes and 1 second, so the picture shows how a one-digit second is written.
    record.duration = std::chrono::duration<double>(301);
    record.localMatchResult = "VICTORY!";
    record.isOnlineGame = true;
    // Two columns of six rows, each with a different score, 12 and 9.
    for (int column = 0; column < 2; ++column) {
        record.teams.push_back({column == 0 ? std::optional(12) : std::optional(9), {}});
        // Sixteen letters is the longest name the username check accepts, and W is among the
        // widest letters. Rows 0, 2 and 4 are human and the rest are not; kills run from 10 to 15.
        for (int i = 0; i < 6; ++i)
            record.teams.back().playerInfo.push_back(row(std::string(16, 'W'), i % 2 == 0, 10 + i, team));
    }
    // Changed through the shared pointer before Refresh takes the record, so the first row shows
    // the local player's own name among the long ones.
    record.teams[0].playerInfo[0]->displayName = player_.backend->GetDisplayName();
    auto& screen = *UI::EndGameScreen::Instance();
    screen.Refresh(record);
    UI::EndGameScreen::ShowScreen();
    Shot("results_long_names");
    // An empty record on the screen while it is up: no teams, no result text. The rows of the
    // earlier record should be gone from the picture, and the screen must still cover the middle.
    screen.Refresh({});
    Shot("results_empty");
}

TEST_F(MetaShots, FriendsWithLongNamesAnEmptyListAndARefusingServer) {
    engine::Object& panel = player_.Screen("meta/screens/friends_panel.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());
    panel.GetComponent<engine::Modal>()->Open();
    Shot("friends_empty", 10, false);
    // Two more clients on the same server, each with its own device id and so its own account.
    // Their start-up is pumped through the player's world.
    auto asker = backendtest::Connect(*server_.process, "shots-device-0002");
    auto known = backendtest::Connect(*server_.process, "shots-device-0003");
    backendtest::BringUp(*player_.world, *asker);
    backendtest::BringUp(*player_.world, *known);
    // Both names are 16 wide letters, the longest allowed, but differ from each other because a
    // name can belong to one account only.
    ASSERT_TRUE(player_.Await(asker->UpdateUsername(std::string(16, 'W'))));
    ASSERT_TRUE(player_.Await(known->UpdateUsername(std::string(15, 'M') + "W")));
    // Adding someone is a request until it is returned. Both clients ask the player, who answers
    // one of them, leaving one request and one friend for the two lists.
    ASSERT_TRUE(player_.Await(asker->AddFriendByUsername(player_.backend->GetUsername())));
    ASSERT_TRUE(player_.Await(known->AddFriendByUsername(player_.backend->GetUsername())));
    // The name was set in capitals and is looked up in small letters, so the call succeeds only if
    // the lookup ignores case.
    ASSERT_TRUE(player_.Await(player_.backend->AddFriendByUsername(std::string(15, 'm') + "w")));
    auto& list = *panel.GetComponentInChildren<UI::FriendScrollView>(true);
    // Waits for the lists themselves and not just for the calls, since the rows are what is drawn
    // and pressed below.
    ASSERT_TRUE(player_.Pump([&] { return list.RequestEntries().size() == 1 && list.FriendEntries().size() == 1; }));
    Shot("friends_long_names", 10, false);
    // Stopped before either button is pressed, so that both the invitation and the acceptance go
    // unanswered.
    server_.process->Stop(SIGTERM);
    list.FriendEntries().front()->InviteButtonPressed();
    UI::FriendRequestEntry& request = *list.RequestEntries().front();
    request.AcceptPressed();
    // A single frame, to catch the row while its answer is still on the way.
    Shot("friends_answer_out", 1, false);
    // The failure has to reach the row as a state of its own; a row left waiting would end the
    // pump without success.
    ASSERT_TRUE(player_.Pump([&] { return request.State() == UI::FriendRequestEntry::Answer::AcceptFailed; }));
    Shot("friends_refusing_server", 60, false);
}

TEST_F(MetaShots, PartyWithALongName) {
    RegisterFlowTypes(); // The slots show their heroes through the lobby's hero display.
    engine::Object& party = player_.Screen("meta/screens/party_panel.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());
    auto other = backendtest::Connect(*server_.process, "shots-device-0004");
    backendtest::BringUp(*player_.world, *other);
    ASSERT_TRUE(player_.Await(other->UpdateUsername(std::string(16, 'W'))));
    // The two become friends, each adding the other, before the invitation is sent.
    ASSERT_TRUE(player_.Await(other->AddFriendByUsername(player_.backend->GetUsername())));
    ASSERT_TRUE(player_.Await(player_.backend->AddFriendByUsername(std::string(16, 'w'))));
    ASSERT_TRUE(player_.Await(player_.backend->InviteToParty(other->GetUID())));
    ASSERT_TRUE(player_.backend->GetPartyId());
    // The result is dropped because the pump below decides: it waits until the player's own
    // backend lists the member, which is what the panel draws from.
    static_cast<void>(player_.Await(other->JoinParty(player_.backend->GetPartyId().value_or(""))));
    ASSERT_TRUE(player_.Pump([&] { return player_.backend->GetPartyMembers().size() == 1; }));
    const UI::PartyUI& slots = *party.GetComponentInChildren<UI::PartyUI>(true);
    party.GetComponentInChildren<UI::PartyUI>(true)->RefreshPartyUI();
    const engine::Image image = Shot("party_long_name", 20, false);
    // The name keeps a readable size and is cut short inside its slot rather than running into the next one.
    const engine::Text& name = *slots.entries[0].Get()->playerNameText.Get();
    // A floor on the size, so that a long name may not be made to fit by shrinking it until it
    // cannot be read.
    EXPECT_GE(name.DrawnPixelSize(), 15.0f);
    const engine::Rect band = name.GetObject().GetComponent<engine::RectTransform>()->LaidOut();
    const engine::Rect next = slots.entries[1].Get()->GetObject().GetComponent<engine::RectTransform>()->LaidOut();
    // Counts nearly white pixels, each channel above 200 of 255, in the rows of the first name and
    // the columns of the second slot. A name that ran on would leave bright letters there.
    // Laid-out units serve as pixel positions because canvas and picture are both 1280 x 720.
    int ink = 0;
    for (int y = static_cast<int>(band.position.y); y < static_cast<int>(band.position.y + band.size.y); ++y)
        for (int x = static_cast<int>(next.position.x); x < static_cast<int>(next.position.x + next.size.x); ++x)
            if (const glm::ivec4 p(image.At(x, y)); p.x > 200 && p.y > 200 && p.z > 200) ++ink;
    EXPECT_EQ(ink, 0) << "the name runs into the next slot";
}

TEST_F(MetaShots, SocialScreensWithLongNamesAndARefusingServer) {
    RegisterFlowTypes(); // The refer-a-friend screen shows its hero through the lobby's hero display.
    player_.Screen("meta/screens/lobby_chat.json", &canvasObject_);
    player_.Screen("meta/screens/party_invite_overlay.json", &canvasObject_);
    player_.Screen("meta/screens/add_friend_screen.json", &canvasObject_);
    player_.Screen("meta/screens/add_referrer_overlay.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());
    auto& chat = *UI::LobbyChatUI::Instance();
    for (const auto& shown : chat.enableInParty) shown.Get()->SetActive(true); // Shown without a party, to look at.
    // Emptied after the objects are switched on, so that the chat has none left in its list to
    // hide again while there is no party.
    chat.enableInParty.clear();
    chat.chatLog.Get()->Add({std::string("WWWWWWWWWWWWWWWW"), "Good game!", player_.world->UtcNow()});
    // The username check lets angle brackets through, so a name can look like markup. The picture
    // shows whether it is drawn letter by letter or taken as a colour.
    chat.chatLog.Get()->Add({std::string("<color=#f00>red</color>"), "Let's go!", player_.world->UtcNow()});
    chat.myChatBubble.Get()->ShowMessage("Follow me!");
    Shot("chat_long_names", 20, false);
    // The inviter's id belongs to no account, so the overlay has to stand without a friend to
    // show.
    UI::PartyInviteOverlay::Instance()->DisplayInvite("party", "no-such-user");
    Shot("party_invite_unknown", 20, false);
    // The friend row as a known friend would fill it, to look at.
    UI::FriendEntry& row = *UI::PartyInviteOverlay::Instance()->friendEntry.Get();
    row.GetObject().SetActive(true);
    row.nameText.Get()->text = "WWWWWWWWWWWWWWWW";
    row.levelText.Get()->text = "12";
    row.onlineText.Get()->text = "in party";
    Shot("party_invite_friend", 4, false);
    UI::PartyInviteOverlay::Instance()->DeclineInvite();
    // The confirmation is opened directly in its two outcomes, added and not added, with the same
    // long name; no referrer is sent to the server.
    UI::AddReferrerOverlay::Instance()->confirmOverlay.Get()->Activate("WWWWWWWWWWWWWWWW");
    Shot("referrer_added_long_name", 20, false);
    UI::AddReferrerOverlay::Instance()->confirmOverlay.Get()->ActivateFailed("WWWWWWWWWWWWWWWW");
    Shot("referrer_not_added_long_name", 20, false);
    UI::AddReferrerOverlay::Instance()->confirmOverlay.Get()->ConfirmPressed();
    UI::AddFriendScreen::ShowScreen();
    // Stopped after the screen is shown, so an open screen loses its server before the link is
    // pressed.
    server_.process->Stop(SIGTERM);
    UI::AddFriendScreen::Instance()->ReferralLinkPressed(); // No platform side: a warning, no crash.
    Shot("refer_a_friend_offline");
}

/// Shows `object` with every object above it.
void Reveal(engine::Object& object) {
    // Setting the object alone would not do, since an inactive parent hides everything below it.
    // The walk ends at the root, whose parent is null, and leaves siblings as they are.
    for (engine::Object* shown = &object; shown; shown = shown->Parent()) shown->SetActive(true);
}

// Stands in for the platform's clipboard, so the share sheet can copy without touching the real
// one. The text is copied into a string because a string_view is good only while its source lives.
struct KeptClipboard : sdk::Clipboard {
    std::string text;
    void SetText(std::string_view copied) override { text = copied; }
};

TEST_F(MetaShots, NameAndFriendOverlaysAndTheShareSheetWithLongNamesAndARefusingServer) {
    player_.Screen("meta/screens/tutorial_overlay.json", &canvasObject_);
    engine::Object& friends = player_.Screen("meta/screens/friends_panel.json", &canvasObject_);
    player_.Screen("meta/screens/share_sheet.json", &canvasObject_);
    ASSERT_TRUE(player_.BringUp());
    // Set before the prompt is revealed, so that the prompt has the longest name to show.
    ASSERT_TRUE(player_.Await(player_.backend->UpdateUsername(std::string(16, 'W'))));
    auto other = backendtest::Connect(*server_.process, "shots-device-0005");
    backendtest::BringUp(*player_.world, *other);
    // Another account takes this name first, for the clash tried further down.
    ASSERT_TRUE(player_.Await(other->UpdateUsername("Takenname")));

    // Passing true lets the search find the overlay while it is still inactive, as it is until
    // Reveal.
    auto& prompt = *player_.world->FindFirst<UI::UsernameOverlay>(true);
    Reveal(prompt.GetObject());
    Shot("username_prompt_long_name", 4);
    auto& custom = *player_.world->FindFirst<UI::CustomUsernameOverlay>(true);
    Reveal(custom.GetObject());
    // Three letters, one short of the minimum of 4. The picture is taken without waiting for an
    // answer, unlike in the cases below.
    custom.inputField.Get()->SetText("abc");
    custom.SetUsernamePressed();
    Shot("username_too_short", 4);
    // Differs from the other player's name in its capital alone, so the picture shows whether case
    // is enough to tell two names apart.
    custom.inputField.Get()->SetText("takenname");
    custom.SetUsernamePressed();
    ASSERT_TRUE(player_.Pump([&] { return !custom.IsSetting(); }));
    Shot("username_in_use", 4);
    server_.process->Stop(SIGTERM);
    // A valid name that no account here has taken, so what the picture reports comes from the
    // stopped server and not from the name.
    custom.inputField.Get()->SetText("Freename");
    custom.SetUsernamePressed();
    ASSERT_TRUE(player_.Pump([&] { return !custom.IsSetting(); }));
    Shot("username_unreachable", 4);
    // Both overlays are put away, or they would lie over the friends panel in the pictures that
    // follow.
    custom.ClosePressed();
    prompt.GetObject().SetActive(false);

    friends.GetComponent<engine::Modal>()->Open();
    auto& add = *friends.GetComponentInChildren<UI::AddFriendOverlay>(true);
    add.Activate();
    add.inputField.Get()->SetText(std::string(16, 'M'));
    add.AddFriendPressed();
    ASSERT_TRUE(player_.Pump([&] { return !add.AddingFriend(); }));
    Shot("add_friend_unreachable", 4, false);
    add.CancelPressed();
    friends.GetComponent<engine::Modal>()->Close();

    // Declared before the sheet that is built on it, and so destroyed after it.
    KeptClipboard clipboard;
    sdk::ShareSheet sheet(clipboard);
    UI::ShareSheetScreen::SetSheet(&sheet);
    // The link carries the player's id, which the backend facade still gives with the server
    // stopped.
    sheet.Share({"Skirlane", "Let's be friends on Skirlane! skirlane://open?channel=Referral&feature=Referral%20Link&"
                             "campaign=Offer%20Referral%20Hero&ReferrerId=" +
                                 player_.backend->GetUID()});
    Shot("share_sheet", 4);
    player_.world->FindFirst<UI::ShareSheetScreen>(true)->CopyPressed();
    Shot("share_sheet_copied", 2);
    // The screen holds a static pointer to a local sheet, so it is cleared before the sheet goes
    // out of scope.
    UI::ShareSheetScreen::SetSheet(nullptr);
}

} // namespace

TEST_F(MetaShots, HeroTutorialDrawsTheHerosCardAndMarksTheNextAbility) {
    engine::Object& list = player_.Screen("meta/screens/hero_selection.json", &canvasObject_);
    player_.Screen("meta/screens/hero_description.json", &canvasObject_);
    engine::Object& overlay = player_.Screen("meta/screens/tutorial_overlay.json", &canvasObject_);
    RookieTutorialOverlay& rookie = *overlay.GetComponentInChildren<RookieTutorialOverlay>(true);
    ASSERT_TRUE(player_.BringUp());
    RoomCatalogue heroes;
    // The whole roster, with the taught hero neither first nor last, so that cards stand on both sides of it.
    for (const char* name : {"tarvick", "oolmara", "pemmet", "yssolin", "krundle", "sivrel", "fennowy", "maudrin"}) {
        // "tarvick" becomes the guid "hero/tarvick" and the shown name "Tarvick", and is the one
        // hero with the last field set to true. The cast is there because toupper is undefined for
        // a negative char.
        std::string shown = name;
        shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
        heroes.heroes.push_back({name, std::string("hero/") + name, shown, std::string(name) == "tarvick"});
    }
    // Installed before the list is shown, so that its cards are made from these eight heroes.
    RoomCatalogue::Install(heroes);
    UI::HeroSelection::ShowScreen();
    overlay.SetActive(true);
    rookie.GetObject().SetActive(true);
    rookie.SetStage(RookieTutorialOverlay::Stage::SelectRookieCard);
    // The frames run here also lay the widgets out; the rectangles read below come from them.
    Shot("rookie_card", 6, false);
    const auto laidOut = [](const engine::Object& object) {
        return object.GetComponent<engine::RectTransform>()->LaidOut();
    };
    // Rectangles that merely touch do not overlap: one ending at x = 10 and one starting there
    // share a width of 0.
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect both = a.Intersection(b);
        return both.size.x > 0 && both.size.y > 0;
    };
    // The hint and its card leave the list's tabs and its Back button free to see and press.
    for (const char* hint : {"Rookie/Pick card", "Rookie/Pick card/Card"})
        for (const char* button : {"Panel/All tab", "Panel/Class tab", "Panel/Back"})
            EXPECT_FALSE(overlaps(laidOut(*overlay.Find(hint)), laidOut(*list.Find(button))))
                << hint << " covers " << button;
    // The overlay's card lies on the list's own card of the hero, and nothing of the hint hides another hero.
    const engine::Rect copy = laidOut(*overlay.Find("Rookie/Pick card/Card"));
    int cards = 0;
    for (const auto* card : list.GetComponentsInChildren<UI::HeroSelectable>()) {
        // Cards without a hero are skipped. The count of 8 after the loop shows that the whole
        // roster was met, so the checks cannot pass by finding nothing.
        if (!card->GetDisplayedHero()) continue;
        ++cards;
        const engine::Rect own = laidOut(card->GetObject());
        // The taught hero's card is the one the copy must lie on, within a pixel in x and y; the
        // overlap checks below would fail for it and are skipped.
        if (card->GetDisplayedHero()->guid == "hero/yssolin") {
            EXPECT_NEAR(own.position.x, copy.position.x, 1.0f);
            EXPECT_NEAR(own.position.y, copy.position.y, 1.0f);
            continue;
        }
        EXPECT_FALSE(overlaps(own, copy)) << "the overlay's card hides " << card->GetDisplayedHero()->name;
        EXPECT_FALSE(overlaps(own, laidOut(*overlay.Find("Rookie/Pick card"))))
            << "the hint hides " << card->GetDisplayedHero()->name;
    }
    EXPECT_EQ(cards, 8);
    // Gone back from the list, the hint and its card stand down with it.
    UI::HeroSelection::ShowScreen(false);
    player_.Frames(2);
    EXPECT_FALSE(overlay.Find("Rookie/Pick card")->ActiveSelf());
    // Names the hero before the page is told to display one.
    MenuStateSingleton::selectedHeroDescriptionHero = "hero/yssolin";
    UI::HeroDescription::ShowScreen();
    UI::HeroDescription::Instance()->DisplayHero();
    rookie.SetStage(RookieTutorialOverlay::Stage::SelectRookieAbilities);
    // The first ability counts as done, so the picture has the mark on the second.
    rookie.AbilityPressed(0);
    Shot("rookie_abilities", 4, false);
    // The overlay's copies wear the page's own ability icons.
    const UI::HeroDescription& page = *UI::HeroDescription::Instance();
    // The page needs at least as many ability buttons as the overlay, since one index serves both.
    // The check for an empty source comes first, because two missing icons would otherwise compare
    // as equal.
    for (std::size_t i = 0; i < rookie.abilityButtons.size(); ++i) {
        const std::string& shown = page.abilityButtons[i].image.Get()->source;
        EXPECT_FALSE(shown.empty()) << i;
        EXPECT_EQ(rookie.abilityButtons[i].image.Get()->source, shown) << i;
    }
}
