/*
 * Takes an offline match from its options to an exit code, and holds two steps that the menus path
 * shares: loading the baked arena and running a world with the match's renderer. RunLocalMatch
 * turns bad input away before it builds a world, then adds the HUD, the match scene and the render
 * settings, and ends in RunWithMatchRenderer. Failures found here print their reason on stderr and
 * give 2 for a match without opponents, otherwise 1.
 */
#include "apps/skirlane/local_match.h"

#include "client/assets/asset_db.h"
#include "client/flow/match_screens/settings_screen.h"
#include "client/flow/match_start/local_match_end.h"
#include "client/match/match_overlay.h"
#include "client/match/sim_runner.h"
#include "client/modes/hud/mode_hud.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/profile.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/widgets/ui_renderer.h"
#include "platform/engine/world.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

std::optional<client::PracticeArena> LoadBakedArena(const std::optional<std::filesystem::path>& content) {
    // The folder stays set after this returns, so later ContentFolder() calls, such as the one for
    // the render settings below, follow it too.
    if (content) client::AssetDB::SetContentFolder(*content);
    const std::filesystem::path folder = client::AssetDB::ContentFolder();
    try {
        auto arena = client::PracticeArena::FromBakedContent(folder);
        if (!arena) std::fprintf(stderr, "No baked content at %s\n", folder.string().c_str());
        return arena;
    } catch (const std::exception& error) {
        // A load that throws ends as the same empty result as absent content, so callers have one
        // thing to test.
        std::fprintf(stderr, "The content could not be loaded: %s\n", error.what());
        return std::nullopt;
    }
}

int RunWithMatchRenderer(const engine::AppOptions& app, engine::World& world, const std::filesystem::path& templates) {
    // These three live outside the callback because it hands the loop a bare pointer to the
    // renderer, whose passes come from the other two.
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<engine::UiRenderer> ui;
    client::MatchOverlay overlay;
    const int code = engine::RunGame(app, world, [&](engine::World&, engine::Window& window) {
        renderer = std::make_unique<engine::SceneRenderer>([&window] { return window.SizeInPixels(); });
        // The order of these calls sets the layers: match overlay, then interface, then cursor.
        // Swapping the last two would draw the interface over the cursor.
        renderer->AddOverlay(overlay.Pass());
        ui = std::make_unique<engine::UiRenderer>(engine::Theme::Default(), templates);
        renderer->AddOverlay(ui->Pass());
        renderer->AddOverlay(overlay.CursorPass());
        return renderer.get();
    });
    client::SimRunner::ShutdownAll();
    return code;
}

namespace {

/// The modes whose opponents are the bots that `--bots` asks for; the single-player modes bring their own.
bool PlaysAgainstBots(const std::string& mode) {
    // The spelling must match exactly. Any other text, "singleplayer" or a mistyped mode alike,
    // gives false and passes the check for bots.
    for (const char* online :
         {"deathmatch", "team-deathmatch", "last-man-standing", "last-team-standing", "bomb-defusal"})
        if (mode == online) return true;
    return false;
}

} // namespace

int RunLocalMatch(const engine::AppOptions& app, const client::LocalMatchOptions& match,
                  const std::optional<std::filesystem::path>& content) {
    // Alone, a match would be won before it began: it is not started at all.
    if (match.bots == 0 && PlaysAgainstBots(match.mode)) {
        std::fprintf(stderr, "A %s match needs someone to play against: give --bots 1 or more.\n", match.mode.c_str());
        return 2;
    }
    // Tested ahead of LoadBakedArena so that a mistyped folder is told apart from a folder without
    // baked content.
    if (content && !std::filesystem::is_directory(*content)) {
        std::fprintf(stderr, "No content folder at %s\n", content->string().c_str());
        return 1;
    }
    const std::filesystem::path profile = app.profile.value_or(engine::Profile::DefaultFolder());
    client::SimRunner::SetReplayFolder(profile / "replays", 5);
    const std::optional<client::PracticeArena> arena = LoadBakedArena(content);
    if (!arena) return 1;
    engine::World world(engine::DesktopEnvironment(app));
    client::UI::SettingsScreen::ApplySaved(world.Prefs());
    // Declared after the world, so it is destroyed before the world it refers to.
    const client::LocalMatchEnd end(world);
    try {
        // Without a given folder the HUD takes ModeHud's own default, while the render settings
        // come from the asset database's folder.
        client::ModeHud::AddTo(world, content.value_or(client::ModeHud::DefaultContent()));
        client::BuildLocalMatchScene(world, *arena, match);
        engine::TemplateLibrary settings(client::AssetDB::ContentFolder());
        world.KeepAcrossScenes(settings.Instantiate(world, "models/render_settings.json"));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return RunWithMatchRenderer(app, world, content.value_or(client::ModeHud::DefaultContent()));
}
