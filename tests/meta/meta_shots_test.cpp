#include "client/flow/lobby/lobby.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/heroes/hero_screens.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/progression/end_game_rank_screen.h"
#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/victory_road.h"
#include "client/meta/social/lobby_chat.h"
#include "client/meta/social/party_invite_overlay.h"
#include "client/meta/social/referral_screens.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/graphics/scene_renderer.h"
#include "platform/engine/render/image.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/theme.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/ui_renderer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/meta/meta_fixture.h"

#include <filesystem>

using namespace client;

namespace {

/// The meta screens drawn offscreen at 1280 x 720, with long names, empty lists and a refusing server.
class MetaShots : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        std::filesystem::create_directories(SKIRLANE_SHOTS_DIR);
        renderer = std::make_unique<engine::SceneRenderer>([] { return glm::ivec2(1280, 720); });
        ui = std::make_unique<engine::UiRenderer>(engine::Theme::Default(), metatest::Source / "content");
        renderer->AddOverlay(ui->Pass());
        player.world->CreateObject("Camera").AddComponent<engine::SceneCamera>();
        auto& canvas = canvasObject.AddComponent<engine::UiCanvas>();
        canvas.referenceResolution = {1280, 720};
    }
    /// Draws after `frames` frames and saves the picture; `covered`: a screen lies over the middle.
    void Shot(const std::string& name, int frames = 20, bool covered = true) {
        for (int i = 0; i < frames; ++i) player.world->RunFrame(1.0f / 30);
        const engine::Image image = renderer->RenderToImage(*player.world, {1280, 720});
        image.SavePng(std::string(SKIRLANE_SHOTS_DIR) + "/meta_" + name + ".png");
        const glm::ivec4 centre = glm::ivec4(image.At(640, 360));
        const glm::ivec4 corner = glm::ivec4(image.At(4, 4));
        if (covered) EXPECT_NE(centre, corner) << name << ": something covers the middle";
    }
    metatest::Server server;
    metatest::Player player{server, "shots-device-0001"};
    engine::Object& canvasObject = player.world->CreateObject("UI");
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(MetaShots, ProgressionScreens) {
    player.Screen("meta/screens/victory_road.json", &canvasObject);
    player.Screen("meta/screens/rank_screen.json", &canvasObject);
    player.Screen("meta/screens/rewards_screen_end.json", &canvasObject);
    player.Screen("meta/screens/rewards_screen.json", &canvasObject);
    player.Screen("meta/screens/rewards_summary_screen.json", &canvasObject);
    ASSERT_TRUE(player.BringUp());
    ASSERT_TRUE(player.Await(player.backend->AddMedals(150)));
    ASSERT_TRUE(player.Await(player.backend->Refresh()));

    MenuUIAnimator::Instance()->SetVictoryRoad(true);
    Shot("victory_road");
    MenuUIAnimator::Instance()->SetVictoryRoad(false);
    Shot("lobby_empty", 4, false);

    UI::EndGameRankScreen::Instance()->Setup(MetaContent::Catalogue()->tiers, 4, 11, 2);
    UI::EndGameRankScreen::ShowScreen();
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
    UI::EndGameRewardsScreen::Instance()->Refresh(record);
    UI::EndGameRewardsScreen::ShowScreen();
    Shot("rewards_filling", 60);
    Shot("rewards_done", 400);
    UI::EndGameRewardsScreen::HideScreen();

    UI::RewardsSummaryScreen::Instance()->Display({});
    UI::RewardsSummaryScreen::ShowScreen();
    Shot("summary_empty", 4);
    UI::RewardsSummaryScreen::Instance()->Display(
        {{"item_coins", 30, "icons/medal.svg"}, {"item_token_oolmara", 1, "icons/hero_oolmara.svg"}});
    Shot("summary_two", 4);
}

TEST_F(MetaShots, SocialScreensWithLongNamesAndARefusingServer) {
    player.Screen("meta/screens/lobby_chat.json", &canvasObject);
    player.Screen("meta/screens/party_invite_overlay.json", &canvasObject);
    player.Screen("meta/screens/add_friend_screen.json", &canvasObject);
    player.Screen("meta/screens/add_referrer_overlay.json", &canvasObject);
    ASSERT_TRUE(player.BringUp());
    auto& chat = *UI::LobbyChatUI::Instance();
    chat.enableInParty.clear(); // Shown without a party, to look at.
    chat.chatLog.Get()->Add({std::string("WWWWWWWWWWWWWWWW"), "Good game!", player.world->UtcNow()});
    chat.chatLog.Get()->Add({std::string("<color=#f00>red</color>"), "Let's go!", player.world->UtcNow()});
    chat.myChatBubble.Get()->ShowMessage("Follow me!");
    Shot("chat_long_names", 20, false);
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
    UI::AddReferrerOverlay::Instance()->confirmOverlay.Get()->Activate("WWWWWWWWWWWWWWWW");
    Shot("referrer_added_long_name", 20, false);
    UI::AddReferrerOverlay::Instance()->confirmOverlay.Get()->ConfirmPressed();
    UI::AddFriendScreen::ShowScreen();
    server.process->Stop(SIGTERM);
    UI::AddFriendScreen::Instance()->ReferralLinkPressed(); // No platform side: a warning, no crash.
    Shot("refer_a_friend_offline");
}

} // namespace

TEST_F(MetaShots, HeroTutorialDrawsTheHerosCardAndMarksTheNextAbility) {
    player.Screen("meta/screens/hero_description.json", &canvasObject);
    engine::Object& overlay = player.Screen("meta/screens/tutorial_overlay.json", &canvasObject);
    RookieTutorialOverlay& rookie = *overlay.GetComponentInChildren<RookieTutorialOverlay>(true);
    ASSERT_TRUE(player.BringUp());
    RoomCatalogue heroes;
    heroes.heroes = {{"yssolin", "hero/yssolin", "Yssolin", false}};
    RoomCatalogue::Install(heroes);
    overlay.SetActive(true);
    rookie.GetObject().SetActive(true);
    rookie.SetStage(RookieTutorialOverlay::Stage::SelectRookieCard);
    Shot("rookie_card", 4, false);
    MenuStateSingleton::selectedHeroDescriptionHero = "hero/yssolin";
    UI::HeroDescription::Instance()->DisplayHero();
    rookie.SetStage(RookieTutorialOverlay::Stage::SelectRookieAbilities);
    rookie.AbilityPressed(0);
    Shot("rookie_abilities", 4, false);
    // The overlay's copies wear the page's own ability icons.
    const UI::HeroDescription& page = *UI::HeroDescription::Instance();
    for (std::size_t i = 0; i < rookie.abilityButtons.size(); ++i) {
        const std::string& shown = page.abilityButtons[i].image.Get()->source;
        EXPECT_FALSE(shown.empty()) << i;
        EXPECT_EQ(rookie.abilityButtons[i].image.Get()->source, shown) << i;
    }
}
