/*
 * Builds a practice arena from a folder of baked content: maps, modes, scenarios, heroes and the
 * factories for their views. `PracticeArena::FromBakedContent` loads the asset database first,
 * since the later steps read from it, then fills the arena in an order where maps come before
 * scenarios. `RegisterView` stores a factory under a view's name; it runs later, when an object
 * for that view is wanted. The factories share one template library and keep it alive.
 */
#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/match/controls/ability_aim.h"
#include "client/match/mode_presentation.h"
#include "client/match/views/character_indicator.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/character_material_swapper.h"
#include "client/match/views/entity_view_asset.h"
#include "client/modes/arena/practice_arena.h"
#include "client/modes/rules/mode_containers.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"
#include "sim/content/baked_content.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/extra_constants.h"

#include <algorithm>
#include <set>

namespace client {
namespace {

/// The template file a view is made from: the one the content's entity view list names, else by the rule the bake
/// finds templates by (heroes live under models/).
std::string TemplateOf(const std::string& view) {
    if (auto root = AssetDB::EntityViewRoot(view)) return *std::move(root);
    // `rfind` with position 0 tests for a prefix. "heroes/x" becomes "models/heroes/x.json", while
    // "props/x" becomes "props/x.json".
    return (view.rfind("heroes/", 0) == 0 ? "models/" + view : view) + ".json";
}

engine::Object& BuildBakedHero(engine::World& world, engine::TemplateLibrary& library, const std::string& view) {
    engine::Object& root = library.Instantiate(world, TemplateOf(view));
    root.AddComponent<EntityViewRoot>();
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->GetObject().Name() == "team") renderer->GetObject().SetName("Team");
    // A template may bring its own swapper, and a second one is not added then.
    if (root.GetComponent<CharacterMaterialSwapper>() == nullptr) root.AddComponent<CharacterMaterialSwapper>();
    // Looks at the root's direct children only, so an "Indicator" nested deeper gets no component.
    for (engine::Object* child : root.Children())
        if (child->Name() == "Indicator") child->AddComponent<CharacterIndicator>();
    root.AddComponent<CharacterManager>();
    return root;
}

void RegisterView(kit::AssetRegistry& registry, std::set<std::string>& registered,
                  const std::shared_ptr<engine::TemplateLibrary>& library, const std::filesystem::path& folder,
                  const std::string& view, bool hero) {
    // Several assets may name the same view. The first call wins, including its choice of `hero`,
    // and later ones do nothing.
    if (view.empty() || !registered.insert(view).second) return;
    // Looked up once, at registration; the factory below keeps the answer instead of touching the
    // disk for each object.
    const bool found = std::filesystem::exists(folder / TemplateOf(view));
    auto asset = std::make_shared<EntityViewAsset>(
        view,
        [library, view, hero, found](engine::World& world) -> engine::Object& {
            // A view without a template file still yields an object, an empty one named after the
            // view, so callers get a valid reference.
            if (!found) return world.CreateObject(view);
            if (hero) return BuildBakedHero(world, *library, view);
            engine::Object& object = library->Instantiate(world, TemplateOf(view));
            // A root that comes with the template keeps its own settings. Only one added here gets
            // an interpolation speed of 0.
            if (auto* root = object.GetComponent<EntityViewRoot>(); root == nullptr)
                object.AddComponent<EntityViewRoot>().InterpolatePositionSpeed = 0;
            return object;
        },
        EntityViewCreateBehaviour::NonVerified);
    // The content names its views itself, so that every peer gives them the same ids.
    if (registry.ByGuid(view) != nullptr)
        EntityViewAsset::Beside(std::move(asset));
    else
        registry.Add(std::move(asset));
}

/// How an ability is aimed, as its client data authors it.
AbilityAim AimAuthoredFor(const std::string& guid) {
    AbilityAim aim;
    const AbilityDataAsset* data = AssetDB::FindAsset<AbilityDataAsset>(guid);
    // Without client data the ability keeps the defaults of `AbilityAim`.
    if (data == nullptr) return aim;
    aim.castDirection = static_cast<CastDirectionType>(data->castDirection);
    // Keeps the magnitude within 0 to 1: an authored 1.5 becomes 1.
    aim.defaultTapMagnitude = std::clamp(data->defaultTapMagnitude, 0.0f, 1.0f);
    return aim;
}

template <class Mode>
void AddMode(PracticeArena& arena, const sim::BakedContent& content, const std::string& name) {
    // Takes the first asset of the type and ignores further ones. A type the content lacks is
    // simply not listed.
    const auto modes = content.AllOf<Mode>();
    if (!modes.empty()) arena.modes.emplace_back(name, sim::Link<sim::GameRulesData>{modes.front()->Guid()});
}

/// Each scripted scenario with the map named like it; the goal-less free play is the "singleplayer" mode, played on
/// the practice map unless another is named.
void AddScenarios(PracticeArena& arena, const sim::BakedContent& content) {
    for (const sim::Singleplayer* scenario : content.AllOf<sim::Singleplayer>()) {
        const std::string& guid = scenario->Guid();
        // The part after the last slash: "a/b/free-play" gives "free-play". Without a slash
        // `find_last_of` returns `npos`, which wraps to 0 when 1 is added, so the whole GUID is
        // used.
        const std::string name = guid.substr(guid.find_last_of('/') + 1);
        const sim::Link<sim::GameRulesData> link{guid};
        if (name == "free-play") {
            arena.modes.emplace_back("singleplayer", link);
            continue;
        }
        // Needs `arena.maps` filled beforehand. A scenario without a map of its name is left out
        // of `scenarios`, though the caller still lists it among the modes.
        if (auto map = arena.FindMap(name)) arena.scenarios.push_back({name, link, std::move(map)});
    }
}

} // namespace

std::optional<PracticeArena> PracticeArena::FromBakedContent(const std::filesystem::path& folder) {
    if (!std::filesystem::exists(folder / sim::BakedAssetsFile)) return std::nullopt;
    AssetDB::SetContentFolder(folder);
    ModeContainers::RegisterWithAssetDB();
    AssetDB::Init(true);
    const sim::BakedContent& content = *AssetDB::Content();
    const auto heroes = content.AllOf<sim::CharacterData>();
    const auto constants = content.AllOf<sim::ExtraConstants>();
    const auto maps = content.AllOf<kit::Map>();
    // The asset database has already been pointed at this folder by now, even though no arena is
    // returned. Past this check, the `front()` calls on these lists are valid.
    if (heroes.empty() || constants.empty() || maps.empty()) return std::nullopt;
    // A static's initialiser runs once per process, so building further arenas does not register
    // the types again.
    static const bool typesRegistered = [&folder] {
        engine::RegisterEngineComponents();
        engine::RegisterGraphicsTypes();
        engine::AddControllerFiles(folder, "models/animations");
        engine::AddControllerFiles(folder, "match/animators");
        return true;
    }();
    static_cast<void>(typesRegistered);

    PracticeArena arena;
    // The registry keeps the content alive, so a match that holds it outlives the database loading anew.
    arena.registry = AssetDB::Registry();
    // `maps` holds bare pointers, so the owning pointer is fetched from the registry by id. The
    // unchecked cast holds because the id is that of a map.
    for (const kit::Map* map : maps)
        arena.maps.push_back(std::static_pointer_cast<kit::Map>(arena.registry->Shared(map->Id())));
    arena.map = arena.FindMap("quarry");
    if (arena.map == nullptr) arena.map = arena.maps.front();
    const auto first = std::find(arena.maps.begin(), arena.maps.end(), arena.map);
    // Moves the chosen map to the front and keeps the order of the rest: a, b, quarry, c becomes
    // quarry, a, b, c.
    std::rotate(arena.maps.begin(), first, first + 1);
    arena.constants = sim::Link<sim::ExtraConstants>{constants.front()->Guid()};
    AddMode<sim::Deathmatch>(arena, content, "deathmatch");
    AddMode<sim::TeamDeathmatch>(arena, content, "team-deathmatch");
    AddMode<sim::LastManStanding>(arena, content, "last-man-standing");
    AddMode<sim::LastTeamStanding>(arena, content, "last-team-standing");
    AddMode<sim::BombDefusal>(arena, content, "bomb-defusal");
    // Runs after the maps are in place, as scenarios are matched to them by name. Free play ends
    // up in `modes` twice, as "singleplayer" here and as "free-play" below.
    AddScenarios(arena, content);
    // Every scenario is also played by the last part of its GUID.
    for (const sim::Singleplayer* scenario : content.AllOf<sim::Singleplayer>())
        arena.modes.emplace_back(scenario->Guid().substr(scenario->Guid().find_last_of('/') + 1),
                                 sim::Link<sim::GameRulesData>{scenario->Guid()});

    auto library = std::make_shared<engine::TemplateLibrary>(folder);
    std::set<std::string> registered;
    int colour = 0;
    for (const sim::CharacterData* hero : heroes) {
        const std::string view = hero->autoGeneratedByClient.viewName.value_or("");
        // A hero without a view under "heroes/" is skipped entirely: it is not offered, and its
        // abilities' aims are not registered here.
        if (view.rfind("heroes/", 0) != 0) continue;
        RegisterView(*arena.registry, registered, library, folder, view, true);
        // 7 is the length of "heroes/", so "heroes/x" is listed as "x". The colour index advances
        // only for heroes that are listed, which leaves no gaps in the palette.
        arena.heroes.push_back({view.substr(7), PaletteColour(colour++), sim::Link<sim::CharacterData>{hero->Guid()}});
        for (const auto& ability : hero->initialAbilities)
            if (ability.Guid) AbilityAim::Register(*ability.Guid, AimAuthoredFor(*ability.Guid));
    }
    // Comes after the heroes, so a view that both name keeps the hero's way of building it.
    for (const sim::SpawnObject* spawn : content.AllOf<sim::SpawnObject>())
        if (spawn->autoPopulatedByClient.viewName)
            RegisterView(*arena.registry, registered, library, folder, *spawn->autoPopulatedByClient.viewName, false);
    engine::Logger::Info("Playing the baked heroes of " + folder.string());
    return arena;
}

} // namespace client
