#include "client/assets/asset_db.h"
#include "client/assets/static_collider_baked_data_asset.h"
#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "client/meta/meta_types.h"
#include "client/meta/onboarding/tutorial_objective_text.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/text.h"
#include "sim/game/characters/mind_access.h"
#include "sim/state/collision.h"
#include "sim/state/frame.h"
#include "sim/state/object.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

/// A tutorial match of the baked content with its objective text over it, as the tutorial's menu state starts it.
struct TutorialMatch {
    match_test::LocalMatch match;
    client::TutorialObjectiveText* objectives = nullptr;

    TutorialMatch(const std::string& map, const std::string& overlay)
        : match(client::LocalMatchOptions{.mode = "singleplayer", .map = map, .hero = "tarvick", .bots = 0}) {
        client::RegisterMetaTypes();
        engine::Object& root =
            engine::TemplateLibrary(client::AssetDB::ContentFolder()).Instantiate(*match.world, overlay);
        objectives = root.GetComponent<client::TutorialObjectiveText>();
    }

    [[nodiscard]] std::string Shown() const { return objectives->text.Get() ? objectives->text.Get()->text : ""; }
    [[nodiscard]] std::int32_t Current() const { return objectives->lastObjectiveIdx.value_or(-1); }

    /// The named authored collider of the played map, in view coordinates.
    [[nodiscard]] glm::vec3 ColliderAt(const std::string& name) const {
        const kit::Map* map = client::SimRunner::Default()->Verified()->Map();
        for (const auto& collider : map->StaticColliders)
            if (collider.Name == name)
                return {collider.Collider.Position.X.AsFloat(), 0, collider.Collider.Position.Y.AsFloat()};
        ADD_FAILURE() << "no collider " << name;
        return {};
    }

    /// Holds the left mouse button on `place` (walks toward it) until the objective moves past `index`; false when
    /// it has not after `limit` frames. The button is let go at the end.
    bool WalkUntilPast(glm::vec3 place, std::int32_t index, int limit) {
        for (int i = 0; i < limit && Current() <= index; ++i) {
            const auto screen = engine::SceneCamera::Main(*match.world)->WorldToScreen(place, {1280, 720});
            if (!screen) return false;
            const glm::vec2 mouse{screen->x, 720 - screen->y};
            match.world->GetInput().Push(engine::MouseMoveEvent{mouse});
            match.world->GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, true, mouse});
            match.Frame();
        }
        match.world->GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, false, {}});
        match.Frame();
        return Current() > index;
    }
};

// The walkthrough moves on as the player walks up to the stump and throws a needle at it with W, then asks for
// the sentries, which stays until the scenario is over. W is held for a while, or tapped as a window delivers a
// quick tap: pressed and let go between two frames that are too short to run a tick. A needle flying at the
// stump counts before it breaks on it.
TEST(TutorialObjectives, TheWalkthroughAdvancesByTheMarksThePlayerLeavesOnTheMap) {
    const struct {
        const char* press;
        int heldFrames; ///< Zero: down and up before one short frame.
        bool lean;      ///< Thrown while pressed against the stump, or from where the walk up to it ends.
    } presses[] = {{"held", 40, true}, {"tapped", 0, true}, {"tapped from a few paces", 0, false}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.press);
        TutorialMatch tutorial("walkthrough", "meta/screens/walkthrough_objectives.json");
        ASSERT_NE(tutorial.objectives, nullptr);
        ASSERT_EQ(tutorial.objectives->objectives.size(), 3U);
        ASSERT_TRUE(tutorial.match.UntilHeroStands());
        tutorial.match.Frames(5);
        EXPECT_EQ(tutorial.Current(), 0);
        EXPECT_NE(tutorial.Shown().find("stump"), std::string::npos) << tutorial.Shown();

        const glm::vec3 stump = tutorial.ColliderAt("tutorial pillar zone");
        ASSERT_TRUE(tutorial.WalkUntilPast(stump, 0, 600)) << "walking up to the stump";
        if (press.lean) EXPECT_FALSE(tutorial.WalkUntilPast(stump, 1, 180)) << "leaning on the stump is no shot at it";
        // Played with keys and mouse, the hint names the key and no button that is not drawn.
        EXPECT_NE(tutorial.Shown().find("press W"), std::string::npos) << tutorial.Shown();
        EXPECT_EQ(tutorial.Shown().find("button"), std::string::npos) << tutorial.Shown();
        if (press.heldFrames > 0) {
            tutorial.match.Key(engine::Key::W, true);
            tutorial.match.Frames(press.heldFrames);
            tutorial.match.Key(engine::Key::W, false);
        } else {
            tutorial.match.world->GetInput().Push(engine::KeyEvent{engine::Key::W, true});
            tutorial.match.world->GetInput().Push(engine::KeyEvent{engine::Key::W, false});
            tutorial.match.Frame(1.0f / 480);
        }
        tutorial.match.Frames(60);
        EXPECT_EQ(tutorial.Current(), 2) << "a needle thrown at the stump";
        EXPECT_NE(tutorial.Shown().find("sentries"), std::string::npos) << tutorial.Shown();
        tutorial.match.Frames(30);
        EXPECT_EQ(tutorial.Current(), 2) << "the last step has no mark: only the end of the scenario closes it";
        EXPECT_EQ(tutorial.objectives->CurrentObjective(*client::SimRunner::Default()->Verified(), true), 3);
    }
}

TEST(TutorialObjectives, ThePracticeMatchAdvancesOnceThePlayerReachesTheFarPillar) {
    TutorialMatch tutorial("practice", "meta/screens/practice_objectives.json");
    ASSERT_NE(tutorial.objectives, nullptr);
    ASSERT_EQ(tutorial.objectives->objectives.size(), 2U);
    ASSERT_TRUE(tutorial.match.UntilHeroStands());
    tutorial.match.Frames(5);
    EXPECT_EQ(tutorial.Current(), 0);
    ASSERT_TRUE(tutorial.WalkUntilPast(tutorial.ColliderAt("tutorial far pillar zone"), 0, 900));
    EXPECT_EQ(tutorial.Current(), 1);
    EXPECT_NE(tutorial.Shown().find("three bots"), std::string::npos) << tutorial.Shown();
}

// Bots roam the tutorial yards: a step's zone meets the player's hero only, so no bot walks a lesson on.
TEST(TutorialObjectives, OnlyThePlayersHeroMeetsAStepsZone) {
    for (const auto& [map, overlay, zoneName] :
         {std::tuple{"walkthrough", "meta/screens/walkthrough_objectives.json", "tutorial pillar zone"},
          std::tuple{"practice", "meta/screens/practice_objectives.json", "tutorial far pillar zone"}}) {
        TutorialMatch tutorial(map, overlay);
        ASSERT_TRUE(tutorial.match.UntilHeroStands()) << map;
        tutorial.match.Frames(5);
        sim::Frame* frame = client::SimRunner::Default()->Verified();
        const kit::Map* played = frame->Map();
        std::int32_t zoneIndex = -1;
        for (std::size_t i = 0; i < played->StaticColliders.size(); ++i)
            if (played->StaticColliders[i].Name == zoneName) zoneIndex = static_cast<std::int32_t>(i);
        ASSERT_GE(zoneIndex, 0) << map;
        sim::Frame* previous = sim::Frame::Current;
        sim::Frame::Current = frame;
        const sim::Object zone = sim::Object::Static(zoneIndex);
        int humans = 0, bots = 0;
        auto heroes = frame->GetAllCharacters();
        while (heroes.Next()) {
            const bool human = sim::MindAccess::IsPlayerMind(heroes.Current->Fields.Mind.Ptr());
            const sim::Object hero = sim::Object::Dynamic(heroes.Current->_entity.EntityRef());
            EXPECT_EQ(hero.CollidesWith(zone) && zone.CollidesWith(hero), human) << map << (human ? " player" : " bot");
            ++(human ? humans : bots);
        }
        sim::Frame::Current = previous;
        EXPECT_EQ(humans, 1) << map;
        EXPECT_GE(bots, 2) << map;
    }
}

// The bots fire at the player all through the walkthrough: a bot's shot that strikes the stump is no hit of the
// player's, and no hero marks the step by touching the stump, the player's own included; only what the player's
// hero casts does (the played walkthrough throws it).
TEST(TutorialObjectives, NoHeroAndNoBotsShotMarksTheHitStep) {
    TutorialMatch tutorial("walkthrough", "meta/screens/walkthrough_objectives.json");
    ASSERT_TRUE(tutorial.match.UntilHeroStands());
    tutorial.match.Frames(5);
    sim::Frame* frame = client::SimRunner::Default()->Verified();
    const kit::Map* played = frame->Map();
    std::int32_t faceIndex = -1;
    for (std::size_t i = 0; i < played->StaticColliders.size(); ++i)
        if (played->StaticColliders[i].Name == "tutorial pillar face") faceIndex = static_cast<std::int32_t>(i);
    ASSERT_GE(faceIndex, 0);
    const auto* mark = client::StaticColliderBakedDataAsset::Find("tutorial/walkthrough/pillar-hit");
    ASSERT_NE(mark, nullptr);
    sim::Frame* previous = sim::Frame::Current;
    sim::Frame::Current = frame;
    sim::Behavior* face = frame->Global()->StaticsAt(faceIndex);
    ASSERT_TRUE(face != nullptr && face->active);
    std::vector<sim::Object> bots;
    std::optional<sim::Object> player;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next()) {
        const sim::Object hero = sim::Object::Dynamic(heroes.Current->_entity.EntityRef());
        if (sim::MindAccess::IsPlayerMind(heroes.Current->Fields.Mind.Ptr()))
            player = hero;
        else
            bots.push_back(hero);
    }
    ASSERT_GE(bots.size(), 2u);
    ASSERT_TRUE(player.has_value());
    for (const sim::Object& bot : bots)
        face->Collision(sim::Object::Static(faceIndex), bot, sim::IsFirstCollisionFrame::OfBool(true), true);
    EXPECT_FALSE(mark->CarriesBehaviour(*frame));
    EXPECT_TRUE(face->active); // Still waiting for the player's strike.
    face->Collision(sim::Object::Static(faceIndex), player.value(), sim::IsFirstCollisionFrame::OfBool(true), true);
    EXPECT_FALSE(mark->CarriesBehaviour(*frame));
    EXPECT_TRUE(face->active);
    sim::Frame::Current = previous;
}

} // namespace
