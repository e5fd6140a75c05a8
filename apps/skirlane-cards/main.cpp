// Captures a card picture of each hero from its model: the hero stands on the card stage in its idle pose and
// is drawn offscreen into a PNG named for it.
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/graphics/graphics_types.h"
#include "platform/engine/graphics/scene_renderer.h"
#include "platform/engine/render/gl_context.h"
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

std::vector<std::string> AllHeroes(const std::filesystem::path& content) {
    std::vector<std::string> heroes;
    for (const auto& entry : std::filesystem::directory_iterator(content / "models" / "heroes"))
        if (entry.path().extension() == ".json") heroes.push_back(entry.path().stem().string());
    std::sort(heroes.begin(), heroes.end());
    return heroes;
}

/// Draws one hero on the card stage after `settle` seconds of its idle clip.
engine::Image Capture(engine::TemplateLibrary& library, const std::string& hero, glm::ivec2 size) {
    engine::World world;
    world.Scenes().Add("Card", library.SceneFrom("scenes/hero_card.json"));
    world.LoadScene("Card");
    world.RunFrame(0);
    engine::Object* stage = world.Find("Stage");
    if (!stage) throw std::runtime_error("scenes/hero_card.json has no Stage");
    library.Instantiate(world, "models/heroes/" + hero + ".json", stage);
    for (int frame = 0; frame < 24; ++frame) world.RunFrame(1.0f / 30);
    engine::SceneRenderer renderer([size] { return size; });
    return renderer.RenderToImage(world, size);
}

int Run(const CardOptions& options) {
    const std::vector<std::string> heroes = options.heroes.empty() ? AllHeroes(options.content) : options.heroes;
    engine::GlContext context;
    engine::RegisterGraphicsTypes();
    engine::RegisterEngineComponents();
    engine::AddControllerFiles(options.content, "models/animations");
    engine::TemplateLibrary library(options.content);
    std::filesystem::create_directories(options.out);
    for (const std::string& hero : heroes) {
        const std::filesystem::path file = options.out / (hero + ".png");
        Capture(library, hero, {options.width, options.height}).SavePng(file.string());
        std::cout << "Captured " << file.string() << "\n";
    }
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
