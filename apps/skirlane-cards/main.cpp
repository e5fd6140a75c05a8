// Captures a card picture of each hero from its model in the card studio scene: the studio poses the hero on
// its stage in the menus' look, and the studio camera writes the picture as the hero's card once K is pressed.
#include "client/flow/lobby/school_photo_manager.h"
#include "client/match/views/entity_bound_views.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/gpu/gl_context.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/world.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <vector>

namespace {

struct CardOptions {
    std::filesystem::path content;
    std::filesystem::path out;
    int width = 320;
    int height = 400;
    std::vector<std::string> heroes; ///< Empty: every model under models/heroes.
};

// The stem of each file is the hero's id, which the builder in `Run` turns back into a path:
// models/heroes/knight.json gives "knight". A directory iterator has no fixed order, so the sort
// is what makes the heroes come in the same order on each run. A missing folder throws.
std::vector<std::string> AllHeroes(const std::filesystem::path& content) {
    std::vector<std::string> heroes;
    for (const auto& entry : std::filesystem::directory_iterator(content / "models" / "heroes"))
        if (entry.path().extension() == ".json") heroes.push_back(entry.path().stem().string());
    std::sort(heroes.begin(), heroes.end());
    return heroes;
}

/// Poses `hero` in the studio, lets its idle settle, presses K and draws the frame the studio camera asked for;
/// gives the card file written.
std::filesystem::path Capture(engine::TemplateLibrary& library, const std::string& hero, glm::ivec2 size,
                              const std::filesystem::path& out) {
    // Each hero gets a world of its own, gone when the function returns; the library is shared by
    // all captures.
    engine::World world;
    world.Scenes().Add("Card", library.SceneFrom("scenes/hero_card.json"));
    world.LoadScene("Card");
    library.Instantiate(world, "models/render_settings.json");
    // The camera is reached through its static `Instance()`, so it is looked up after the scene
    // that holds it is loaded.
    auto* studio = world.Find("Stage") ? world.Find("Stage")->GetComponent<client::SchoolPhotoManager>() : nullptr;
    auto* camera = client::CreateCardSprite::Instance();
    if (!studio || !camera) throw std::runtime_error("scenes/hero_card.json has no studio stage and camera");
    studio->spawnableHero = hero;
    // Appending an empty path adds a trailing separator, so that spritePath names a folder:
    // "cards" becomes "cards/", and "cards/" stays as it is.
    camera->spritePath = (out / "").string();
    world.SetScreenSize(size);
    // 24 steps of 1/30 s are 0.8 s of the world's time. Nothing sleeps, so the real time taken
    // depends on the machine alone.
    for (int frame = 0; frame < 24; ++frame) world.RunFrame(1.0f / 30);
    // Checked after the frames and not before, since the studio gets its hero while they run.
    if (!studio->HeroInstance()) throw std::runtime_error("no model for the hero " + hero);
    // The key goes in as an input event, so one more frame has to run before the camera can react
    // to it; `capture` must be set by the end of that frame.
    world.GetInput().Push(engine::KeyEvent{engine::Key::K, true});
    world.RunFrame(1.0f / 30);
    if (!camera->capture) throw std::runtime_error("the studio did not ask for a picture");
    // World, renderer and image all get the same size, so the scene is laid out for the very
    // picture that is written.
    engine::SceneRenderer renderer([size] { return size; });
    return camera->Capture(renderer.RenderToImage(world, size));
}

int Run(const CardOptions& options) {
    const std::vector<std::string> heroes = options.heroes.empty() ? AllHeroes(options.content) : options.heroes;
    // Declared before the library, the context is destroyed after it, so the library never
    // outlives the context.
    engine::GlContext context;
    // The component types are registered before the library exists and so before `Capture` loads
    // the first scene with it.
    engine::RegisterGraphicsTypes();
    engine::RegisterEngineComponents();
    engine::AddControllerFiles(options.content, "models/animations");
    engine::ComponentTypes::Register<client::SchoolPhotoManager>();
    engine::ComponentTypes::Register<client::CreateCardSprite>();
    client::RegisterEntityBoundViews();
    engine::TemplateLibrary library(options.content);
    // The builder is kept in a static and refers to the local library, so it must not be called
    // once `Run` has returned. The new hero becomes a child of `parent`, in the parent's world.
    client::SchoolPhotoManager::SetHeroBuilder([&library](const std::string& id, engine::Object& parent) {
        return &library.Instantiate(parent.GetWorld(), "models/heroes/" + id + ".json", &parent);
    });
    // A hero that fails throws out of the loop: the cards before it are already written, those
    // after it are not attempted.
    for (const std::string& hero : heroes)
        std::cout << "Captured " << Capture(library, hero, {options.width, options.height}, options.out).string()
                  << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Captures the hero cards from the hero models"};
    CardOptions options;
    app.add_option("--content", options.content, "The content folder (authored or baked)")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", options.out, "Folder the PNG cards are written to")->required();
    app.add_option("--width", options.width, "Card width in pixels")->check(CLI::Range(16, 4096));
    app.add_option("--height", options.height, "Card height in pixels")->check(CLI::Range(16, 4096));
    app.add_option("--hero", options.heroes, "Only these heroes (repeatable)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // Help leaves with CLI11's own status; a command line that does not parse gives 2, and a
        // capture that fails gives 1.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "skirlane-cards: " << error.what() << "\n";
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "skirlane-cards: " << error.what() << "\n";
        return 1;
    }
}
