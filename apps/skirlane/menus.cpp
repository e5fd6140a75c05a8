/*
 * Prepares everything the menus need, then runs them with the same renderer as a local match.
 * Settings, folders and the baked arena are checked before the world is built, and a failure there
 * gives exit code 1. Component types are registered before the template library builds objects,
 * and the services are installed before the Menu scene is loaded. Templates may come from the
 * authored folder while the meta services read the asset database's folder.
 */
#include "apps/skirlane/menus.h"

#include "apps/skirlane/local_match.h"
#include "client/assets/asset_db.h"
#include "client/backend/backend_settings.h"
#include "client/flow/flow_types.h"
#include "client/flow/match_start/match_starter.h"
#include "client/flow/menu_services.h"
#include "client/match/sim_runner.h"
#include "client/meta/meta_services.h"
#include "client/meta/meta_types.h"
#include "client/modes/arena/practice_arena.h"
#include "client/services/engagement_services.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/platform/profile.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/widgets/widget_types.h"
#include "platform/engine/world.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/clock.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The folder that holds the menu templates: the content folder when it has them, else the authored one.
std::filesystem::path TemplateFolder(const std::filesystem::path& content, const std::filesystem::path& authored) {
    // This one file decides for the whole set: a content folder that has it supplies all the
    // templates, and the two folders are never mixed.
    if (std::filesystem::exists(content / "menu" / "menu.json")) return content;
    return authored;
}

} // namespace

int RunMenus(const engine::AppOptions& app, const MenusOptions& options) {
    const std::filesystem::path profile = app.profile.value_or(engine::Profile::DefaultFolder());
    // Comes before the settings and the analytics, which are both given this folder. It does
    // nothing when the folder already exists.
    std::filesystem::create_directories(profile);
    client::MenuServicesOptions services;
    try {
        services.settings = client::BackendSettings::Load(profile, options.server);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // The baked content beside the program holds what the build makes (hero cards among it), the authored
    // folder only what was written by hand.
    const std::filesystem::path content = options.content.value_or(client::AssetDB::ContentFolder());
    // Without this test a mistyped folder would go unnoticed by TemplateFolder, which would just
    // pick the authored templates.
    if (options.content && !std::filesystem::is_directory(*options.content)) {
        std::fprintf(stderr, "No content folder at %s\n", options.content->string().c_str());
        return 1;
    }
    const std::filesystem::path templates = TemplateFolder(content, options.sourceContent);

    engine::RegisterEngineComponents();
    engine::RegisterGraphicsTypes();
    engine::RegisterWidgetTypes();
    client::RegisterFlowTypes();
    client::RegisterMetaAnimators(templates);
    client::RegisterMenuAnimators(templates);
    engine::TemplateLibrary library(templates);

    client::SimRunner::SetReplayFolder(profile / "replays", 5);
    // Also points the asset database at a given folder, so the ContentFolder() call for the meta
    // services below must stay after it.
    const std::optional<client::PracticeArena> baked = LoadBakedArena(options.content);
    if (!baked) return 1;
    // The arena is owned by the local optional above, which lasts until the menus have closed.
    const client::PracticeArena& arena = *baked;
    engine::World world(engine::DesktopEnvironment(app));
    // Static, so the clock outlives this call even if something still holds the shared analytics
    // object afterwards.
    static sdk::SystemClock clock;
    services.analytics = std::make_shared<sdk::AnalyticsSdk>(profile, clock);
    services.analytics->Initialise("skirlane-desktop");
    services.keepLogOn = options.verbose;
    // The menu scene comes first: the navigation finds it by its index.
    world.Scenes().Add("Menu", library.SceneFrom("menu/menu.json"));
    // The options must be complete by now, with analytics initialised and the log choice set.
    client::InstallMenuServices(world, services);
    std::vector<std::string> launchArguments;
    // The message is passed on as a flag and its value, in command line form; without one the list
    // stays empty.
    if (options.pushMessage) launchArguments = {"--push-message", *options.pushMessage};
    client::InstallEngagementServices(world, profile, launchArguments);
    std::vector<std::string> linkArguments;
    if (options.link) linkArguments.push_back(*options.link);
    client::InstallMetaServices(world, client::AssetDB::ContentFolder(), profile, linkArguments);
    client::InstallMatchStarter(world, arena);
    engine::Object& hud = library.Instantiate(world, "menu/in_match.json");
    // Kept objects survive the change from the menu scene to a match and back.
    world.KeepAcrossScenes(hud);
    world.KeepAcrossScenes(library.Instantiate(world, "services/services_overlay.json"));
    world.KeepAcrossScenes(library.Instantiate(world, "models/render_settings.json"));
    world.LoadScene("Menu");
    // Created after the Menu scene has loaded and, unlike the objects above, not marked to be kept
    // across scenes.
    if (options.rewardsTester) library.Instantiate(world, "meta/screens/rewards_screen_tester.json");

    return RunWithMatchRenderer(app, world, templates);
}
