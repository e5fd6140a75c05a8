/*
 * Checks the hero's name against the content folder, builds a world around one stage scene and
 * hands it to the engine's loop with a scene renderer. One template library serves both the scene
 * and, through a callback, the component that swaps the shown model. Component types and animation
 * controllers are registered before that library builds anything.
 */
#include "apps/skirlane/hero_pose.h"

#include "client/assets/asset_db.h"
#include "client/match/views/character_animation_tester.h"
#include "client/match/views/entity_bound_views.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/app.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/world.h"

#include <cstdio>
#include <memory>

int RunHeroPose(const engine::AppOptions& app, const std::string& hero,
                const std::optional<std::filesystem::path>& content) {
    if (content) client::AssetDB::SetContentFolder(*content);
    const std::filesystem::path folder = client::AssetDB::ContentFolder();
    const std::string model = "models/heroes/" + hero;
    // The name becomes part of a file path, so separators and dots are refused before the disk is
    // asked: "../x" stops here, while "tarvick" goes on to the test for
    // models/heroes/tarvick.json.
    if (hero.empty() || hero.find_first_of("/\\.") != std::string::npos ||
        !std::filesystem::is_regular_file(folder / (model + ".json"))) {
        std::fprintf(stderr, "Unknown hero: %s\n", hero.c_str());
        return 1;
    }
    engine::RegisterEngineComponents();
    engine::RegisterGraphicsTypes();
    client::RegisterEntityBoundViews();
    engine::ComponentTypes::Register<client::CharacterAnimationTester>();
    engine::AddControllerFiles(folder, "models/animations");
    engine::TemplateLibrary library(folder);
    // The callback refers to the local library, so it may be called only while this function is
    // running.
    client::CharacterAnimationTester::SetTemplateBuilder(
        [&library](const std::string& file, engine::Object& parent) -> engine::Object& {
            return library.Instantiate(parent.GetWorld(), file, &parent);
        });
    engine::World world(engine::DesktopEnvironment(app));
    world.Scenes().Add("Pose", library.SceneFrom("scenes/hero_pose.json"));
    world.LoadScene("Pose");
    library.Instantiate(world, "models/render_settings.json");
    // DisplayHero is skipped when the scene already shows the wanted model.
    if (engine::Object* stage = world.Find("Stage"))
        if (auto* tester = stage->GetComponent<client::CharacterAnimationTester>();
            tester && tester->ShowingHero() != model)
            tester->DisplayHero(model, client::HeroMaterials::Type::MenuDiffuse);
    // The loop's callback returns a bare pointer, so the owner sits out here and outlives the
    // loop.
    std::unique_ptr<engine::SceneRenderer> renderer;
    return engine::RunGame(app, world, [&](engine::World&, engine::Window& window) {
        renderer = std::make_unique<engine::SceneRenderer>([&window] { return window.SizeInPixels(); });
        return renderer.get();
    });
}
