#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/end_game_rewards_screen_animation.h"
#include "client/meta/progression/end_game_rewards_screen_tester.h"
#include "client/meta/progression/progress_bonus_bar.h"
#include "platform/engine/widgets/rect_transform.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace client;
using Bar = UI::ProgressBonusBar;

namespace {

struct BarFixture {
    std::unique_ptr<engine::World> world = backendtest::MakeWorld();
    Bar& bar = [this]() -> Bar& {
        engine::Object& object = world->CreateObject("Bar");
        Bar& made = object.AddComponent<Bar>();
        for (int i = 0; i < 2; ++i)
            made.sliders.emplace_back(&world->CreateObject("Slider", &object).AddComponent<engine::Slider>());
        made.endCapText = &world->CreateObject("End", &object).AddComponent<engine::Text>();
        made.sliderAnimationSpeed = 100;
        made.sliderFullDelay = 0.5f;
        return made;
    }();
    int segmentsFull = 0;
    int finished = 0;
    void Refresh(std::vector<float> targets, float progress) {
        bar.Refresh({0, 25, 100, 200}, std::move(targets), progress, nullptr, [this] { ++segmentsFull; });
    }
    void Start(std::size_t slider) {
        bar.StartAnimation(slider, [this] { ++finished; });
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) bar.Step(0.02f);
    }
};

TEST(ProgressBonusBar, PausesAtEachBoundaryOnItsWayToTheTarget) {
    BarFixture f;
    f.Refresh({20, 120}, 20);
    EXPECT_EQ(f.bar.endCapText.Get()->text, "25");
    f.Start(1);
    f.Run(0.1f);
    EXPECT_EQ(f.bar.CurrentState(), Bar::State::LevelUp);
    EXPECT_EQ(f.segmentsFull, 1);
    f.Run(0.5f);
    EXPECT_EQ(f.bar.SegmentShown(), 1u);
    EXPECT_EQ(f.bar.endCapText.Get()->text, "100");
    f.Run(3);
    EXPECT_EQ(f.segmentsFull, 2);
    EXPECT_EQ(f.bar.SegmentShown(), 2u);
    EXPECT_EQ(f.bar.CurrentState(), Bar::State::Stopped);
    EXPECT_EQ(f.finished, 1);
    EXPECT_GE(f.bar.Progress(), 120);
}

TEST(ProgressBonusBar, TapsSkipToTheSegmentEndOrTheTargetAndEndThePause) {
    BarFixture f;
    f.Refresh({20, 60}, 20);
    f.Start(1);
    f.bar.Step(0.02f);
    f.bar.NextSliderState(); // Target beyond the segment: to its end, then the pause.
    EXPECT_FLOAT_EQ(f.bar.Progress(), 25);
    f.bar.Step(0.02f);
    EXPECT_EQ(f.bar.CurrentState(), Bar::State::LevelUp);
    f.bar.NextSliderState(); // The pause ends at once.
    EXPECT_EQ(f.bar.CurrentState(), Bar::State::Animating);
    f.bar.NextSliderState(); // Target within the segment: to the target, then stop.
    EXPECT_FLOAT_EQ(f.bar.Progress(), 60);
    f.bar.Step(0.02f);
    EXPECT_EQ(f.finished, 1);

    // A target below the progress finishes in the first frame, without moving the bar backwards.
    f.Refresh({50, 10}, 50);
    f.Start(1);
    f.bar.Step(0.02f);
    EXPECT_EQ(f.finished, 2);
    // Progress past the last boundary stays on the last segment.
    f.Refresh({500, 500}, 500);
    EXPECT_EQ(f.bar.SegmentShown(), 2u);
    // A slider is found by identity; one that is not the bar's is refused.
    f.Refresh({20, 22}, 20);
    f.bar.StartAnimation(*f.bar.sliders[1].Get(), [&f] { ++f.finished; });
    f.Run(0.1f);
    EXPECT_EQ(f.finished, 3);
    EXPECT_FLOAT_EQ(f.bar.sliders[1].Get()->value, f.bar.Progress());
    engine::Slider stranger;
    EXPECT_THROW(f.bar.StartAnimation(stranger, nullptr), std::invalid_argument);
}

TEST(RewardsScreen, MedalBoundariesFollowTheRoadThenFifties) {
    const std::vector<std::int32_t> road{10, 40};
    const struct {
        std::int32_t finalMedals;
        std::vector<float> points;
    } cases[] = {{30, {0, 10, 40, 90}}, {-10, {0, 10, 40}},         {-9, {0, 10, 40, 90}},
                 {40, {0, 10, 40, 90}}, {95, {0, 10, 40, 90, 140}}, {140, {0, 10, 40, 90, 140, 190}}};
    for (const auto& c : cases)
        EXPECT_EQ(UI::EndGameRewardsScreen::MedalBoundaries(road, c.finalMedals), c.points) << c.finalMedals;
}

TEST(RewardsScreen, RevealsInOrderAndFillsBothBarsPartByPart) {
    metatest::Server server;
    metatest::Player player(server, "rewards-device-0001");
    player.Screen("meta/screens/rewards_screen_end.json");
    auto& screen = *UI::EndGameRewardsScreen::Instance();
    auto* animation = screen.GetObject().GetComponentInChildren<UI::EndGameRewardsScreenAnimation>(true);
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(player.BringUp());

    EndGameRewardsScreenInitInfo record;
    record.experienceBefore = 20;
    record.medalsBefore = 0;
    record.rewards = std::make_shared<DetailedRewards>(10, 12, 0, false, 0, 0, 0, true, 0);
    screen.Refresh(record);
    EXPECT_EQ(screen.headerText.Get()->text, "victory!");
    EXPECT_EQ(screen.gainedMedalsText.Get()->text, "+12");
    EXPECT_EQ(screen.partyBonusHeaderText.Get()->text, "Party with players for bonus rewards!");
    EXPECT_EQ(screen.nextRewardLabel.Get()->text, "Yssolin");
    // Another online match is offered only after an online one.
    engine::Object* again = screen.GetObject().Find("Panel/Card/Done/Again button");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->ActiveSelf());
    auto online = std::make_shared<DetailedRewards>(*record.rewards);
    online->online = true;
    record.rewards = online;
    screen.Refresh(record);
    EXPECT_TRUE(again->ActiveSelf());

    player.Frames(30); // Hidden: the reveal waits.
    EXPECT_EQ(&animation->CurrentState(), &animation->heroPopIn);
    UI::EndGameRewardsScreen::ShowScreen();
    animation->Restart();
    std::vector<std::string> seen{animation->CurrentState().name};
    ASSERT_TRUE(player.Pump([&] {
        if (seen.back() != animation->CurrentState().name) seen.push_back(animation->CurrentState().name);
        return &animation->CurrentState() == &animation->done;
    }));
    // Without a party the party bars have nothing to fill: their stage ends in the frame it starts.
    EXPECT_EQ(seen, (std::vector<std::string>{"heroPopIn", "showContainers", "showBaseGains", "baseGainSlider",
                                              "partyBonusDelay", "showPartyBonus", "doneDelay", "done"}));
    EXPECT_GE(screen.xpBar.Get()->Progress(), 30);
    EXPECT_GE(screen.medalsBar.Get()->Progress(), 12);
    EXPECT_GE(screen.gainedXpSlider.Get()->value, 30);              // Each part runs on its own authored slider.
    EXPECT_TRUE(screen.levelUpObjects.front().Get()->ActiveSelf()); // 20 + 10 crossed level 2 at 25.
    EXPECT_EQ(screen.nextRewardLabel.Get()->text, "<color=#FFDD33>Reward ready!</color>"); // 12 passed 10.
    EXPECT_EQ(screen.TotalPartyXPBonus(), 0);

    // A party of three: each other member adds its share of the base gain, cut to whole points.
    record.rewards = std::make_shared<DetailedRewards>(40, 25, 0, false, 0, 0.15f, 0.1f, true, 2);
    screen.Refresh(record);
    EXPECT_FLOAT_EQ(screen.TotalPartyXPBonus(), 0.3f);
    EXPECT_FLOAT_EQ(screen.TotalPartyMedalBonus(), 0.2f);
    EXPECT_EQ(screen.partyBonusHeaderText.Get()->text, "3 player party bonus!");
    EXPECT_EQ(screen.partyBonusExperienceText.Get()->text, "+12");
    EXPECT_EQ(screen.partyBonusMedalsText.Get()->text, "+5");
    // The total row is the sum of the rows above it: 40 + 12 experience, 25 + 5 medals.
    EXPECT_EQ(screen.totalExperienceText.Get()->text, "+52");
    EXPECT_EQ(screen.totalMedalsText.Get()->text, "+30");
}

// The last bonus row, the total under its rule and the Done button each keep their own band of the card: with
// every bonus shown the total is not crossed by the rule nor crowded by the button.
TEST(RewardsScreen, TheTotalSitsClearOfTheBonusRowsAndOfDone) {
    metatest::Server server;
    metatest::Player player(server, "rewards-device-0005");
    engine::Object& screen = player.Screen("meta/screens/rewards_screen_end.json");
    const auto transform = [&](const char* path) {
        engine::Object* object = screen.Find(std::string("Panel/Card/") + path);
        return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    };
    const engine::RectTransform* last = transform("Happy hour");
    const engine::RectTransform* total = transform("Total");
    const engine::RectTransform* done = transform("Done");
    ASSERT_TRUE(last && total && done);
    ASSERT_EQ(done->anchorMin.y, 1.0f) << "Done keeps to the foot of the card";
    const float cardHeight = 640;
    const float doneTop = cardHeight + done->offset.y - done->size.y * done->pivot.y;
    EXPECT_GE(total->offset.y, last->offset.y + last->size.y) << "the rule over the total crosses the last bonus";
    EXPECT_GE(doneTop, total->offset.y + total->size.y + 16) << "Done crowds the total";
}

// A login that the server refused leaves no player record: the screen fills all the same, without its hero.
TEST(RewardsScreen, FillsBeforeThePlayerRecordIsLoaded) {
    metatest::Server server;
    metatest::Player player(server, "rewards-device-0003");
    player.Screen("meta/screens/rewards_screen_end.json");
    auto& screen = *UI::EndGameRewardsScreen::Instance();
    EndGameRewardsScreenInitInfo record;
    record.experienceBefore = 7;
    record.rewards = std::make_shared<DetailedRewards>(10, 12, 0, false, 0, 0, 0, true, 0);
    ASSERT_NO_THROW(screen.Refresh(record));
    EXPECT_EQ(screen.baseExperienceText.Get()->text, "7");
    EXPECT_EQ(screen.gainedMedalsText.Get()->text, "+12");
    EXPECT_EQ(screen.partyBonusHeaderText.Get()->text, "Party with players for bonus rewards!");
}

// The development stage: after its delay the tester builds the screen, shows it and fills it with its own
// made-up gains; the reveal then runs through to Done.
TEST(RewardsScreenTester, ShowsTheScreenWithItsMadeUpGainsAfterItsDelay) {
    metatest::Server server;
    metatest::Player player(server, "rewards-device-0002");
    ASSERT_TRUE(player.BringUp());
    engine::Object& stage = player.Screen("meta/screens/rewards_screen_tester.json");
    auto& tester = *stage.GetComponent<UI::EndGameRewardsScreenTester>();
    tester.delay = 0.5f;
    tester.happyHourMultiplier = 0.25f;
    player.Frames(5);
    EXPECT_EQ(UI::EndGameRewardsScreen::Instance(), nullptr);
    ASSERT_TRUE(player.Pump([&] { return tester.Shown(); }));
    UI::EndGameRewardsScreen* screen = UI::EndGameRewardsScreen::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(UI::EndGameRewardsScreen::IsScreenVisible());
    const auto& record = screen->InitInfo();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->experienceBefore, tester.expBefore);
    EXPECT_EQ(screen->gainedExperienceText.Get()->text, "+" + std::to_string(tester.expGained));
    EXPECT_EQ(screen->happyHourHeaderText.Get()->text, "Happy hour! +25% rewards");
    EXPECT_EQ(screen->partyBonusHeaderText.Get()->text, "3 player party bonus!");
    auto* animation = screen->GetObject().GetComponentInChildren<UI::EndGameRewardsScreenAnimation>(true);
    ASSERT_NE(animation, nullptr);
    std::vector<std::string> seen{animation->CurrentState().name};
    ASSERT_TRUE(player.Pump([&] {
        if (seen.back() != animation->CurrentState().name) seen.push_back(animation->CurrentState().name);
        return &animation->CurrentState() == &animation->done;
    }));
    // Happy hour and a party: both bonus stages run; the new-player stage does not.
    EXPECT_NE(std::ranges::find(seen, "showHappyHour"), seen.end());
    EXPECT_NE(std::ranges::find(seen, "partyBonusSlider"), seen.end());
    EXPECT_EQ(std::ranges::find(seen, "showOnboardBonus"), seen.end());
    EXPECT_GE(screen->medalsBar.Get()->Progress(), static_cast<float>(record->rewards->Total().medals));
}

} // namespace
