#include "apps/skirlane/local_match.h"

#include "client/match/match_overlay.h"
#include "client/match/sim_runner.h"
#include "client/modes/hud/mode_hud.h"
#include "platform/engine/graphics/scene_renderer.h"
#include "platform/engine/platform/profile.h"
#include "platform/engine/widgets/ui_renderer.h"
#include "platform/engine/world.h"

#include <cstdio>
#include <memory>

namespace {

/// Beside the program: <exe dir>/../content.
std::filesystem::path DefaultContentFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("content") : exe.parent_path().parent_path() / "content";
}

} // namespace

int RunLocalMatch(const engine::AppOptions& app, const client::LocalMatchOptions& match,
                  const std::optional<std::filesystem::path>& content) {
    if (content && !std::filesystem::is_directory(*content)) {
        std::fprintf(stderr, "No content folder at %s\n", content->string().c_str());
        return 1;
    }
    const std::filesystem::path profile = app.profile.value_or(engine::Profile::DefaultFolder());
    client::SimRunner::SetReplayFolder(profile / "replays", 5);
    std::optional<client::PracticeArena> baked;
    try {
        baked = client::PracticeArena::FromBakedContent(content.value_or(DefaultContentFolder()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The content could not be loaded: %s\n", error.what());
        return 1;
    }
    const client::PracticeArena arena = baked ? std::move(*baked) : client::PracticeArena::Build();
    engine::World world(engine::DesktopEnvironment(app));
    try {
        client::ModeHud::AddTo(world, content.value_or(client::ModeHud::DefaultContent()));
        client::BuildLocalMatchScene(world, arena, match);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<engine::UiRenderer> ui;
    client::MatchOverlay overlay;
    const int code = engine::RunGame(app, world, [&](engine::World&, engine::Window& window) {
        renderer = std::make_unique<engine::SceneRenderer>([&window] { return window.SizeInPixels(); });
        renderer->AddOverlay(overlay.Pass());
        ui = std::make_unique<engine::UiRenderer>(engine::Theme::Default(),
                                                  content.value_or(client::ModeHud::DefaultContent()));
        renderer->AddOverlay(ui->Pass());
        return renderer.get();
    });
    client::SimRunner::ShutdownAll();
    return code;
}
