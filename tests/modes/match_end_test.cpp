// Whole local matches of the baked content with the real HUD, played by bots to the end against the real server.

#include "client/backend/backend_singleton.h"
#include "client/match/cameras/pregame_camera_controller.h"
#include "client/match/game_manager.h"
#include "client/match/sim_runner.h"
#include "client/match/views/entity_view_updater.h"
#include "client/modes/arena/practice_arena.h"
#include "client/modes/combat/cooldown_indicators.h"
#include "client/modes/combat/kill_feed.h"
#include "client/modes/combat/powerup_views.h"
#include "client/modes/end/end_game_records.h"
#include "client/modes/end/firework_spawner.h"
#include "client/modes/hud/bomb_hint.h"
#include "client/modes/hud/bomb_indicators.h"
#include "client/modes/hud/death_screens.h"
#include "client/modes/hud/mode_hud.h"
#include "client/modes/hud/objective_text.h"
#include "client/modes/hud/scenario_objective_text.h"
#include "client/modes/match_scene.h"
#include "client/modes/rules/game_rules_data_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "sim/behaviours/bomb_roles.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/team_deathmatch.h"
#include "tests/backend/server_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>

using namespace client;

namespace {

/// A rank record left from an earlier match, which the report must not show.
constexpr EndGameRankScreenInitInfo PlantedRank{1, 2, 0, false};

/// A mode played on a map (empty for the content's first); `hudFirst` puts the mode HUD in the scene before the
/// match's assets are in use, as the program's local match does.
struct ModeCase {
    const char* mode;
    const char* map;
    bool hudFirst = false;
    bool phone = false;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.mode << (*c.map ? " on " : "") << c.map;
}

/// What a played match showed and left behind.
struct PlayedMatch {
    backendtest::TempDir dir;
    backendtest::ServerProcess server{dir.Path()};
    std::unique_ptr<engine::World> world = backendtest::MakeWorld("modes-device-0001");
    std::optional<bool> completed;
    std::int32_t experienceBefore = 0, medalsBefore = 0;
    std::size_t mostKillFeedLines = 0;
    /// The mode's own HUD template was built.
    bool modeHud = false;
    /// The end sequence fired its fireworks.
    bool fireworks = false;
    /// The previous match's rank record was gone when this match's report started.
    std::optional<bool> rankEmptiedAtReport;
    /// A death screen was up before the local hero first came into play.
    bool deathScreenBeforeFirstSpawn = false;
    bool localWasAlive = false;
    /// The death circle's drawn radius, widest and narrowest.
    std::optional<float> ringWidest, ringNarrowest;
    /// The texts of the end banners while their panels were up.
    std::set<std::string> banners;
    /// A scenario's goal and status lines, as its panel last showed them.
    std::string scenarioGoal, scenarioStatus;
    /// What the bomb HUD still asked of the player once the match was won: objective lines and site arrows.
    std::set<std::string> bombObjectivesAfterTheWin;
    bool siteArrowAfterTheWin = false;
    /// Frames in which a hero carried the bomb, and of those the ones whose carried-bomb view stood over the
    /// carrier's own view.
    int carriedFrames = 0, carriedMarkedFrames = 0;
    /// Frames in which the bomb lay on the ground, of those the ones whose view showed its pick-up marker, and the
    /// frames in which the marker showed while someone carried it.
    int droppedFrames = 0, droppedMarkedFrames = 0, markedWhileCarriedFrames = 0;
    /// The labels of the bomb sites' arrows.
    std::set<std::string> siteArrowLabels;
    int frames = 0;

    explicit PlayedMatch(const ModeCase& played) {
        auto& backend = world->CreateObject("Backend").AddComponent<BackendSingleton>();
        backend.ipAddress = "127.0.0.1";
        backend.useCustomPort = true;
        backend.port = server.Port();
        backend.serverKey = server.ServerKey();
        backend.keepLogOn = true;
        EXPECT_TRUE(backendtest::Pump(*world, [] { return BackendSingleton::InstanceInitialized(); }));
        experienceBefore = backend.GetReadOnlyPlayerData().experience;
        medalsBefore = backend.GetReadOnlyPlayerData().medals;
        EndGameRecords::Clear();
        EndGameRecords::Rank() = PlantedRank;
        auto arena = PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
        if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
        LocalMatchOptions options;
        options.mode = played.mode;
        options.map = played.map;
        options.bots = 5;
        options.phone = played.phone;
        if (played.hudFirst) ModeHud::AddTo(*world, SKIRLANE_BAKED_CONTENT);
        BuildLocalMatchScene(*world, *arena, options);
        GameManager::AfterGame([this](bool gameCompleted) { completed = gameCompleted; });
    }
    ~PlayedMatch() { SimRunner::ShutdownAll(); }

    /// Runs frames of a thirtieth of a second until the match is torn down, at most `seconds`, noting the kill
    /// feed's lines and the banners' texts on the way.
    bool PlayToTheEnd(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30) && !completed; ++frame) {
            world->RunFrame(1.0f / 30);
            // On a slow frame the server's new rank record can arrive in the frame that starts the report, so
            // what counts is that the planted one is gone.
            if (!rankEmptiedAtReport && EndGameRecords::RewardsSlot()) {
                const auto& rank = EndGameRecords::Rank();
                rankEmptiedAtReport = !rank || rank->rankedPointsBefore != PlantedRank.rankedPointsBefore ||
                                      rank->rankedPointsAfter != PlantedRank.rankedPointsAfter;
            }
            fireworks = fireworks || !world->FindAll<FireworkSpawner>().empty();
            localWasAlive = localWasAlive || MatchReads::LocalIsAlive();
            for (DeathCircleShader* circle : world->FindAll<DeathCircleShader>())
                if (const engine::Object* ring = circle->rendererReference.Get()) {
                    ringWidest = std::max(ringWidest.value_or(0.0f), ring->local.scale.x);
                    ringNarrowest = std::min(ringNarrowest.value_or(1e9f), ring->local.scale.x);
                }
            for (DeathScreen* screen : world->FindAll<DeathScreen>())
                if (!localWasAlive && screen->panel && screen->panel->ActiveInHierarchy())
                    deathScreenBeforeFirstSpawn = true;
            mostKillFeedLines = std::max(mostKillFeedLines, world->FindAll<KillFeedEntry>().size());
            // The HUD is what the mode spawned into the scene: marked as the mode's, with a canvas.
            for (const auto* spawned : world->FindAll<GameRulesDataAsset::EmptyComponent>()) {
                const auto* canvas = spawned->GetObject().GetComponentInChildren<engine::UiCanvas>(true);
                modeHud = modeHud || (canvas != nullptr && canvas->GetObject().Name().ends_with(" HUD"));
            }
            for (GameEndBanner* banner : world->FindAll<GameEndBanner>())
                if (banner->panel && banner->panel->ActiveInHierarchy() && banner->winningOrLosing)
                    banners.insert(banner->winningOrLosing->text);
            for (SingleplayerObjectiveText* goal : world->FindAll<SingleplayerObjectiveText>())
                if (goal->panel && goal->panel->ActiveInHierarchy() && goal->goal && goal->status) {
                    scenarioGoal = goal->goal->text;
                    scenarioStatus = goal->status->text;
                }
            NoteTheBombHudAfterTheWin();
            NoteCarriedBomb();
            NoteBombOnTheGround();
            ++frames;
        }
        return completed.has_value();
    }
    void NoteTheBombHudAfterTheWin() {
        const auto* bomb = MatchReads::Rules<sim::BombDefusal>();
        if (bomb == nullptr || !bomb->IsGameOver()) return;
        for (BombDefusalObjectiveText* text : world->FindAll<BombDefusalObjectiveText>())
            if (text->objective && text->objective->GetObject().ActiveInHierarchy() && !text->objective->text.empty())
                bombObjectivesAfterTheWin.insert(text->objective->text);
        for (BombSiteIndicators* sites : world->FindAll<BombSiteIndicators>())
            for (const auto& arrow : sites->indicators)
                siteArrowAfterTheWin = siteArrowAfterTheWin || (arrow && arrow->GetObject().ActiveInHierarchy());
    }
    void NoteCarriedBomb() {
        SimRunner* runner = SimRunner::Default();
        sim::Frame* frame = runner != nullptr ? runner->Predicted() : nullptr;
        EntityViewUpdater* views = EntityViewUpdater::Instance();
        if (frame == nullptr || views == nullptr) return;
        sim::Frame* previous = sim::Frame::Current;
        sim::Frame::Current = frame;
        auto characters = frame->GetAllCharacters();
        while (characters.Next()) {
            const sim::Behavior_CarryingBomb* carrying = sim::BombAttacker::GetCarryingBombEffect(characters.Current);
            if (carrying == nullptr) continue;
            ++carriedFrames;
            const engine::Object* marker = views->GetViewObject(carrying->_entity._ref);
            const engine::Object* hero = views->GetViewObject(characters.Current->_entity._ref);
            const auto* body = marker != nullptr ? marker->GetComponentInChildren<engine::MeshRenderer>() : nullptr;
            if (body == nullptr || hero == nullptr) continue;
            // The marker's drawn bomb floats over the carrier's head, wherever the carrier goes.
            const glm::vec3 at = body->GetObject().Position(), feet = hero->Position();
            if (at.y > feet.y + 2 && glm::distance(glm::vec2(at.x, at.z), glm::vec2(feet.x, feet.z)) < 1.0f)
                ++carriedMarkedFrames;
        }
        sim::Frame::Current = previous;
    }
    void NoteBombOnTheGround() {
        SimRunner* runner = SimRunner::Default();
        sim::Frame* frame = runner != nullptr ? runner->Predicted() : nullptr;
        EntityViewUpdater* views = EntityViewUpdater::Instance();
        if (frame == nullptr || views == nullptr) return;
        for (BombSiteIndicators* sites : world->FindAll<BombSiteIndicators>())
            for (const auto& arrow : sites->indicators)
                if (arrow)
                    for (const engine::Text* label : arrow->GetObject().GetComponentsInChildren<engine::Text>(true))
                        siteArrowLabels.insert(label->text);
        sim::Frame* previous = sim::Frame::Current;
        sim::Frame::Current = frame;
        auto objects = frame->GetAllActiveObjects();
        while (objects.Next()) {
            const sim::Behavior_Bomb* bomb = sim::BombAccess::StateOf(&objects.Current->_entity);
            const engine::Object* view = views->GetViewObject(objects.Current->_entity._ref);
            const auto* marker = view != nullptr ? view->Find("Pickup") : nullptr;
            // A view that is not drawn (the match is over) shows nothing either way.
            if (bomb == nullptr || view == nullptr || !view->ActiveInHierarchy()) continue;
            const bool marked = marker != nullptr && marker->ActiveInHierarchy();
            const auto state = sim::BombAccess::Type(bomb);
            if (state == sim::BombAccess::StateType::Dropped) {
                ++droppedFrames;
                droppedMarkedFrames += marked ? 1 : 0;
            }
            if (state == sim::BombAccess::StateType::Carried && marked) ++markedWhileCarriedFrames;
        }
        sim::Frame::Current = previous;
    }
    /// The account's experience and medals as the server holds them now.
    std::pair<std::int32_t, std::int32_t> Account() {
        auto refreshed = BackendSingleton::Instance()->RefreshReadOnlyPlayerData();
        EXPECT_TRUE(backendtest::Pump(*world, [&] { return refreshed.Done(); }));
        const auto& data = BackendSingleton::Instance()->GetReadOnlyPlayerData();
        return {data.experience, data.medals};
    }
};

class MatchEnd : public testing::TestWithParam<ModeCase> {};

} // namespace

TEST_P(MatchEnd, EndsByItsRulesWithItsRewardsOnTheAccount) {
    const std::string mode = GetParam().mode;
    PlayedMatch match(GetParam());
    ASSERT_TRUE(match.PlayToTheEnd(15 * 60)) << mode << " did not end";
    EXPECT_EQ(match.completed, std::optional(true));
    EXPECT_TRUE(match.fireworks) << "the winners were celebrated";
    EXPECT_FALSE(match.deathScreenBeforeFirstSpawn) << "the first spawn is no respawn";
    const auto [experience, medals] = match.Account();
    if (mode == "singleplayer" || mode == "clear-the-yard") {
        // Scenarios award their win or loss directly and store no record.
        EXPECT_FALSE(EndGameRecords::RewardsSlot().has_value());
        const std::pair<int, int> gained{experience - match.experienceBefore, medals - match.medalsBefore};
        EXPECT_TRUE(gained == std::pair(50, 5) || gained == std::pair(20, 2)) << gained.first << " " << gained.second;
        if (mode == "singleplayer") return;
        // A scenario with goals says what wins and loses it, counts down its time limit and the foes left, and
        // tells the player the result.
        EXPECT_EQ(match.scenarioGoal, "Knock out every enemy\nDon't get knocked out");
        EXPECT_NE(match.scenarioStatus.find("Time left "), std::string::npos) << match.scenarioStatus;
        EXPECT_NE(match.scenarioStatus.find("Enemies left: "), std::string::npos) << match.scenarioStatus;
        ASSERT_EQ(match.banners.size(), 1u) << "one banner text at the end";
        EXPECT_EQ(*match.banners.begin(), gained.first == 50 ? "Victory!" : "Defeat");
        return;
    }
    EXPECT_TRUE(match.modeHud) << "the mode's HUD was up";
    ASSERT_TRUE(EndGameRecords::RewardsSlot().has_value()) << mode;
    const auto rewards = EndGameRecords::RewardsSlot().value_or(EndGameRewardsScreenInitInfo{}).rewards;
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(match.rankEmptiedAtReport, true) << "the rank screen never shows the previous match";
    EXPECT_TRUE(backendtest::Pump(*match.world, [] { return EndGameRecords::Rank().has_value(); }));
    const Rewards total = rewards->Total();
    EXPECT_GT(total.xp, 0);
    EXPECT_EQ(experience, match.experienceBefore + total.xp);
    EXPECT_EQ(medals, match.medalsBefore + total.medals);
    const bool results = mode == "team-deathmatch" || mode == "last-man-standing";
    EXPECT_EQ(EndGameRecords::Results().has_value(), results);
    EXPECT_GT(match.mostKillFeedLines, 0u) << "the kill feed showed the knock-outs";
    if (mode == "bomb-defusal") {
        ASSERT_NE(kit::AssetRegistry::Active(), nullptr);
        const auto* bomb = kit::AssetRegistry::Active()->FindByGuid<sim::BombDefusal>("mode/bomb-defusal");
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->bomb.autoPopulatedByClient.viewName, "effects/bomb") << "the bomb was drawn";
        EXPECT_EQ(bomb->bomb.autoPopulatedByClient.collisionLayer, 4);
        EXPECT_TRUE(match.bombObjectivesAfterTheWin.empty())
            << "a won match still asked: " << *match.bombObjectivesAfterTheWin.begin();
        EXPECT_FALSE(match.siteArrowAfterTheWin) << "a won match still pointed at the bomb sites";
        ASSERT_GT(match.carriedFrames, 0) << "the bomb was carried";
        EXPECT_EQ(match.carriedMarkedFrames, match.carriedFrames) << "the carrier was marked while carrying it";
        // The view follows the frame it was last updated with: a change of hands may show for one frame late.
        ASSERT_GT(match.droppedFrames, 0) << "the bomb was dropped";
        EXPECT_GE(match.droppedMarkedFrames, match.droppedFrames * 9 / 10) << "a bomb on the ground was marked";
        EXPECT_LE(match.markedWhileCarriedFrames, match.carriedFrames / 10) << "a carried bomb kept its marker";
        EXPECT_EQ(match.siteArrowLabels, (std::set<std::string>{"Site A", "Site B"})) << "each arrow names its site";
    }
    if (mode == "last-man-standing") {
        ASSERT_TRUE(match.ringWidest && match.ringNarrowest) << "the death circle was drawn";
        const float widest = match.ringWidest.value_or(0.0f), narrowest = match.ringNarrowest.value_or(0.0f);
        EXPECT_GT(widest, 20.0f) << "the circle starts wide";
        EXPECT_LT(narrowest, widest - 5) << "and closes in";
    }
    if (results) {
        ASSERT_EQ(match.banners.size(), 1u) << "one banner text at the end";
        const std::string banner = *match.banners.begin();
        EXPECT_TRUE(banner == "Victory!" || banner == "Defeat" || banner == "Draw!") << banner;
        EXPECT_EQ(banner == "Victory!", rewards->victory) << banner;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, MatchEnd,
                         testing::Values(ModeCase{"deathmatch", ""}, ModeCase{"team-deathmatch", "Orchard", true},
                                         ModeCase{"last-man-standing", "", true},
                                         ModeCase{"last-team-standing", "Harbour"}, ModeCase{"bomb-defusal", "", true},
                                         ModeCase{"clear-the-yard", "clear-the-yard"}),
                         [](const auto& info) {
                             std::string name = info.param.mode;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The player plays one match after another in one process, each loading the content anew; a HUD that comes up
// before the next match's assets are in use must not read the content of the match before.
TEST(MatchHud, ComesUpForADifferentModeAfterAnEarlierMatch) {
    for (const ModeCase& played : {ModeCase{"deathmatch", ""}, ModeCase{"team-deathmatch", "Orchard", true},
                                   ModeCase{"last-man-standing", "", true}}) {
        PlayedMatch match(played);
        for (int frame = 0; frame < 30; ++frame) match.world->RunFrame(1.0f / 30);
        ASSERT_NE(SimRunner::Default(), nullptr) << played.mode << " started";
        const auto* rules = MatchReads::Rules<sim::GameRulesData>();
        ASSERT_NE(rules, nullptr) << played.mode;
        EXPECT_EQ(rules->Guid(), std::string("mode/") + played.mode);
        ASSERT_NE(GameManager::Assets(), nullptr);
        EXPECT_EQ(GameManager::Assets().get(), kit::AssetRegistry::Active()) << "the match plays the loaded content";
    }
}

/// How many slots of the cooldown row under the score are shown; -1 without the row.
int ShownCooldownSlots(const engine::World& world) {
    const auto* row = world.FindFirst<CooldownIndicators>(true);
    if (row == nullptr) return -1;
    int shown = 0;
    for (const engine::Object* slot : row->GetObject().Children()) shown += slot->ActiveInHierarchy() ? 1 : 0;
    return shown;
}

TEST(MatchHud, TheTouchButtonsTakeThePlaceOfTheCooldownRow) {
    for (const bool phone : {false, true}) {
        PlayedMatch match(ModeCase{"team-deathmatch", "", false, phone});
        for (int frame = 0; frame < 300 && !MatchReads::LocalIsAlive(); ++frame) match.world->RunFrame(1.0f / 30);
        // The row comes with the HUD, once the match's opening is over.
        for (int frame = 0; frame < 600 && ShownCooldownSlots(*match.world) < 0; ++frame)
            match.world->RunFrame(1.0f / 30);
        for (int frame = 0; frame < 10; ++frame) match.world->RunFrame(1.0f / 30);
        ASSERT_TRUE(MatchReads::LocalIsAlive());
        if (phone)
            EXPECT_EQ(ShownCooldownSlots(*match.world), 0) << "the buttons already show the same icons";
        else
            EXPECT_GT(ShownCooldownSlots(*match.world), 0) << "keys and mouse: the row shows each ability";
    }
}

// The bomb mode's goal and hint boxes show only with a line in them: through the match's opening, before the
// rules have anything to say, no empty box stands in the corner.
TEST(MatchHud, TheBombModesBoxesShowOnlyWithALineInThem) {
    PlayedMatch match(ModeCase{"bomb-defusal", ""});
    int lined = 0;
    for (int frame = 0; frame < 900 && lined < 30; ++frame) {
        match.world->RunFrame(1.0f / 30);
        // The HUD comes up with the match's opening.
        const auto* goal = match.world->FindFirst<BombDefusalObjectiveText>(true);
        const auto* hint = match.world->FindFirst<BombHint>(true);
        if (goal == nullptr || hint == nullptr) continue;
        for (const auto& [box, text] : {std::pair{goal->objectiveBox.Get(), goal->objective.Get()},
                                        std::pair{hint->box.Get(), hint->hint.Get()}}) {
            ASSERT_NE(box, nullptr);
            ASSERT_NE(text, nullptr);
            if (!box->ActiveInHierarchy()) continue;
            EXPECT_FALSE(text->text.empty()) << box->Name() << " is shown empty at frame " << frame;
            ++lined;
        }
    }
    EXPECT_GE(lined, 30) << "the boxes come up once the round has a goal";
}

TEST(MatchHud, ShowsTheContentsTeamsAndHeroes) {
    PlayedMatch match(ModeCase{"team-deathmatch", "Orchard"});
    for (int frame = 0; frame < 60; ++frame) match.world->RunFrame(1.0f / 30);
    ModeHost* host = ModeHost::Get();
    ASSERT_NE(host, nullptr);
    const auto* rules = MatchReads::Rules<sim::TeamDeathmatch>();
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->teams.size(), 2u);
    const TeamLook ember = host->Team(rules->teams[0].Instance()).value_or(TeamLook{});
    EXPECT_EQ(ember.teamName, "Ember");
    EXPECT_NEAR(ember.color.x, 0xe8 / 255.0f, 1e-4);
    EXPECT_NEAR(ember.color.y, 0x64 / 255.0f, 1e-4);
    EXPECT_NEAR(ember.color.z, 0x3c / 255.0f, 1e-4);
    EXPECT_EQ(host->Team(rules->teams[1].Instance()).value_or(TeamLook{}).teamName, "Tide");
    const auto* hero = kit::AssetRegistry::Active()->FindByGuid<sim::CharacterData>("hero/fennowy");
    ASSERT_NE(hero, nullptr);
    const HeroLook look = host->Hero(hero).value_or(HeroLook{});
    EXPECT_EQ(look.displayName, "Fennowy");
    EXPECT_EQ(look.icon, "icons/hero_fennowy.svg");
    EXPECT_EQ(host->Team(nullptr), std::nullopt);
    const auto intros = match.world->FindAll<TeamModePregameCameraController>();
    ASSERT_EQ(intros.size(), 1u);
    EXPECT_EQ(intros.front()->LeftTeamText(), "Team Ember") << "the intro names the mode's own teams";
    EXPECT_EQ(intros.front()->RightTeamText(), "Team Tide");
}
