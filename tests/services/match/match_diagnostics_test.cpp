/*
 * Runs whole scenes in an engine world to check that the diagnostics displays come and go with the
 * match scene and that their figures are hidden from players who are not admins. MatchWorld
 * registers the types, loads the arena and installs MatchDiagnostics; the tests then load scenes
 * by name, step frames and look objects up by path.
 */
#include "client/match/sim_runner.h"
#include "client/modes/arena/practice_arena.h"
#include "client/modes/match_scene.h"
#include "client/services/diagnostics/display_gcs.h"
#include "client/services/diagnostics/fps_counter.h"
#include "client/services/diagnostics/match_diagnostics.h"
#include "client/services/services_types.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/widget_types.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

namespace client {
namespace {

/// A world whose "Match" scene is the game's match over the baked content, with the diagnostics installer kept
/// across scenes as the game keeps it.
struct MatchWorld {
    MatchWorld() {
        RegisterServicesTypes();
        engine::RegisterWidgetTypes();
        arena = PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
        world.SetScreenSize({1280, 720});
        world.Scenes().Add("Menu", [](engine::World&, engine::Scene&) {});
        // The callback runs when the scene is loaded, not here, and reads the arena through the
        // captured pointer, so the arena must hold a value by then.
        world.Scenes().Add("Match", [this](engine::World& w, engine::Scene&) {
            LocalMatchOptions options;
            options.bots = 1;
            BuildLocalMatchScene(w, *arena, options);
        });
        engine::Object& services = world.CreateObject("Engagement services");
        world.KeepAcrossScenes(services);
        services.AddComponent<MatchDiagnostics>().contentFolder = SKIRLANE_BAKED_CONTENT;
    }
    // The destructor body runs before any member is destroyed, so the runners shut down while the
    // world and the arena still exist.
    ~MatchWorld() { SimRunner::ShutdownAll(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.RunFrame(1.0f / 60);
    }

    // Declared before the world and therefore destroyed after it, since match scenes are built
    // from this arena.
    std::optional<PracticeArena> arena;
    engine::World world;
};

// A missing object or component gives a marker text instead of a null access, so a failed
// comparison shows which of the two was absent.
std::string TextAt(engine::World& world, const std::string& path) {
    engine::Object* object = world.Find(path);
    if (object == nullptr) return "<none>";
    const auto* text = object->GetComponent<engine::Text>();
    return text != nullptr ? text->text : "<no text>";
}

TEST(MatchDiagnosticsTest, EveryMatchSceneGetsTheDisplaysAndTheyGoWithIt) {
    MatchWorld match;
    ASSERT_TRUE(match.arena.has_value());
    match.world.LoadScene("Menu");
    match.Frames(2);
    EXPECT_EQ(match.world.FindFirst<FPSCounter>(), nullptr) << "no match, no displays";

    match.world.LoadScene("Match");
    // At 1/60 second a frame, 150 frames are 2.5 seconds: enough for the counter to gather more
    // samples than it averages, and the steady step is why it must read exactly 60.
    match.Frames(150);
    FPSCounter* counter = match.world.FindFirst<FPSCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->gameHasStarted);
    EXPECT_GT(counter->deltaTimesCount, counter->displayLastNumberFrames);
    EXPECT_EQ(TextAt(match.world, "Match diagnostics/Strip/FPS"), "FPS: 60");
    EXPECT_EQ(TextAt(match.world, "Match diagnostics/Strip/Ping"), "Ping: 0") << "offline: the client's own figure";
    EXPECT_EQ(TextAt(match.world, "Match diagnostics/Strip/GCs"), "GCs: 0") << "nothing collects this heap";
    EXPECT_EQ(match.world.FindAll<DisplayGCs>().size(), 1u);

    match.world.LoadScene("Menu");
    match.Frames(2);
    EXPECT_EQ(match.world.FindFirst<FPSCounter>(), nullptr);
    match.world.LoadScene("Match");
    match.Frames(2);
    EXPECT_EQ(match.world.FindAll<FPSCounter>().size(), 1u) << "one set of displays for each match scene";
}

TEST(MatchDiagnosticsTest, TheFiguresShowOnlyToAdmins) {
    MatchWorld match;
    match.world.LoadScene("Match");
    match.Frames(3);
    engine::Object* strip = match.world.Find("Match diagnostics/Strip");
    ASSERT_NE(strip, nullptr);
#if SKIRLANE_PRODUCTION
    EXPECT_FALSE(strip->ActiveSelf()) << "a production build on a desktop, no backend: no admin";
#else
    EXPECT_TRUE(strip->ActiveSelf()) << "a desktop run of a development build counts as an admin";
#endif
    // Only the strip is switched off for other players; its parent stays active in both builds.
    EXPECT_TRUE(match.world.Find("Match diagnostics")->ActiveSelf()) << "the displays measure for everyone";
}

} // namespace
} // namespace client
