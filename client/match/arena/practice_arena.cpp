/*
 * Builds a playable arena in code, with its settings, minds, heroes, abilities, one map and four
 * game modes, and then finds its parts by name. Build sets up one Maker over the arena's registry,
 * and the helpers add their assets through it. Assets refer to one another by links made from
 * guids, so a target is made before whatever links to it, and that sets the order of steps here.
 * Ability aims go to AbilityAim::Register under the ability's guid instead of into the registry.
 * The Find methods only read the lists that the arena holds.
 */
#include "client/match/arena/practice_arena.h"

#include "client/match/arena/solid_views.h"
#include "client/match/controls/ability_aim.h"
#include "client/match/views/entity_view_asset.h"
#include "sim/behaviours/brushes.h"
#include "sim/behaviours/caster.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/destruction.h"
#include "sim/behaviours/health.h"
#include "sim/behaviours/movement.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/caster_effects.h"
#include "sim/game/abilities/character_input.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/abilities/transitions.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/extra_constants.h"
#include "sim/state/simulation_config.h"

#include <array>
#include <cctype>

namespace client {
namespace {

kit::FP Fp(double value) {
    return kit::FP::FromDouble(value);
}

/// Adds assets to the arena's registry and links them.
struct Maker {
    // Held by reference, so a Maker must not outlive the registry it was given.
    kit::AssetRegistry& registry;

    // Puts "practice/" before the guid, so callers pass the short form and take the full one from
    // the asset. The asset is registered before its fields are filled; callers go on changing it
    // through the returned pointer, which is the same object the registry was given.
    template <class T, class... Args>
    std::shared_ptr<T> Make(const std::string& guid, Args&&... args) {
        auto asset = std::make_shared<T>("practice/" + guid, std::forward<Args>(args)...);
        registry.Add(asset);
        return asset;
    }
    // The link is built from the guid alone. Naming a base class as T lets a derived asset go
    // where a link to that base is wanted, since the shared pointer converts on the way in.
    template <class T>
    static sim::Link<T> LinkTo(const std::shared_ptr<T>& asset) {
        return sim::Link<T>{asset->Guid()};
    }
};

// What sets one hero apart from the next; the rest of a hero is the same for the whole table. The
// name ends up in the guids and the view name, so it has to be unique. The speed also tunes the
// hero's shot.
struct HeroLook {
    const char* name;
    glm::vec4 colour;
    SolidHeroShape shape;
    double speed;
};

// Speeds run from 7.2 to 8.6 around a base of 8, which gives shot tunings from 0.9 to 1.075.
constexpr std::array<HeroLook, 8> Looks{{
    {"tarvick", {0.86f, 0.30f, 0.28f, 1}, SolidHeroShape::Fencer, 8},
    {"yssolin", {0.98f, 0.80f, 0.30f, 1}, SolidHeroShape::Lamplighter, 8},
    {"oolmara", {0.22f, 0.60f, 0.78f, 1}, SolidHeroShape::Harpooner, 7.6},
    {"sivrel", {0.42f, 0.32f, 0.62f, 1}, SolidHeroShape::Stalker, 8.6},
    {"pemmet", {0.52f, 0.66f, 0.30f, 1}, SolidHeroShape::Trapper, 8},
    {"krundle", {0.62f, 0.56f, 0.50f, 1}, SolidHeroShape::Quarryman, 7.2},
    {"fennowy", {0.95f, 0.52f, 0.74f, 1}, SolidHeroShape::Juggler, 8.4},
    {"maudrin", {0.34f, 0.74f, 0.62f, 1}, SolidHeroShape::Apothecary, 7.8},
}};

/// A state that ends by time into a cooldown.
std::shared_ptr<sim::AbilityActiveState> Timed(Maker& m, const std::string& guid, double seconds, double cooldown) {
    // The state comes back without effects of its own; the caller fills in what happens on entry
    // or during it. The transition and the done state take their guids from the state's, so a
    // unique state guid keeps all three apart.
    auto state = m.Make<sim::AbilityActiveState>(guid);
    auto after = m.Make<sim::TimeTransition>(guid + "/after");
    after->seconds = Fp(seconds);
    auto done = m.Make<sim::DoneWithCooldown>(guid + "/done");
    done->cooldownInSeconds = Fp(cooldown);
    state->next = {
        {Maker::LinkTo<sim::AbilityGraphTransition>(after), {}, Maker::LinkTo<sim::AbilityGraphState>(done)}};
    return state;
}

std::shared_ptr<sim::AbilityData> Ability(Maker& m, const std::string& guid,
                                          const std::shared_ptr<sim::AbilityActiveState>& first, AbilityAim aim) {
    // The ability's behaviour graph starts at the given state. The aim is filed under the full
    // guid, "practice/" included, so a lookup by the short form would not match it.
    auto ability = m.Make<sim::AbilityData>(guid);
    ability->behavior = Maker::LinkTo<sim::AbilityGraphState>(first);
    AbilityAim::Register(ability->Guid(), aim);
    return ability;
}

// An effect that spawns a moving or standing trigger circle, which does damage on contact and is
// removed when its lifetime ends. With a speed of 0 it serves as a melee area. `destroyOnHit` adds
// a third behaviour that ends it at a collision; without it the circle stays for its full
// lifetime.
std::shared_ptr<sim::SpawnObject> Shot(Maker& m, const std::string& guid, const std::string& view, double speed,
                                       double radius, double forward, double damage, double lifetime,
                                       bool destroyOnHit) {
    auto hit = m.Make<sim::DamageOnCollision>(guid + "/damage");
    hit->damage = Fp(damage);
    auto life = m.Make<sim::DestroyAfter>(guid + "/life");
    life->lifetimeInSeconds = Fp(lifetime);
    auto shot = m.Make<sim::SpawnObject>(guid);
    shot->autoPopulatedByClient.viewName = view;
    shot->speed = Fp(speed);
    shot->collider = kit::Shape2D::Circle(Fp(radius));
    // As a trigger it reports contacts without pushing what it touches.
    shot->isTrigger = true;
    shot->inheritParentSpeed = false;
    shot->spawnTransform.distanceForward = Fp(forward);
    shot->components = {Maker::LinkTo<sim::BehaviorTemplate>(hit), Maker::LinkTo<sim::BehaviorTemplate>(life)};
    if (destroyOnHit) {
        auto stop = m.Make<sim::DestroyOnCollision>(guid + "/stop");
        shot->components.push_back(Maker::LinkTo<sim::BehaviorTemplate>(stop));
    }
    return shot;
}

// Makes the four abilities of one hero, with guids under the hero's own so that heroes share no
// assets. Only the shot depends on `tuning`; the other three are equal for every hero.
std::vector<sim::AbilityDataLink> Kit(Maker& m, const std::string& hero, double tuning) {
    auto haste = m.Make<sim::ThisCharacterHasMoveSpeedModifier>(hero + "/dash/haste");
    haste->speedMultiplier = Fp(2.6);
    // The same 0.3 seconds as the dash state below, so that the haste ends with the dash. The
    // haste is given to the caster on entry and runs on its own duration, so a change to one time
    // needs the other changed too.
    haste->duration = {Fp(0.3), sim::Duration_Units::Seconds};
    auto dash = Timed(m, hero + "/dash/state", 0.3, 2.5);
    auto give = m.Make<sim::AddBehaviorToCaster>(hero + "/dash/give");
    give->components = {Maker::LinkTo<sim::BehaviorTemplate>(haste)};
    dash->onEnter = {Maker::LinkTo<sim::AbilityEffectData>(give)};

    // The bolt starts 0.8 ahead of the caster and flies for 1 second at 16 times the tuning.
    auto bolt = Shot(m, hero + "/shot/bolt", "effects/bolt", 16 * tuning, 0.25, 0.8, 18, 1.0, true);
    auto shoot = Timed(m, hero + "/shot/state", 0.15, 0.7);
    shoot->onEnter = {Maker::LinkTo<sim::AbilityEffectData>(bolt)};

    // The arc does not move: a circle of radius 1 stands 1 ahead for 0.2 seconds, and it is not
    // removed by its first hit, so it can reach several targets.
    auto arc = Shot(m, hero + "/strike/arc", "effects/slash", 0, 1.0, 1.0, 30, 0.2, false);
    auto strike = Timed(m, hero + "/strike/state", 0.25, 1.1);
    strike->onEnter = {Maker::LinkTo<sim::AbilityEffectData>(arc)};

    auto ward = m.Make<sim::DamageTakenModifier>(hero + "/guard/ward");
    ward->damageMultiplier = Fp(0.25);
    // Matches the 1.5 seconds of the guard state, to which the ward is tied through `whileInState`
    // instead of an effect on entry.
    ward->duration = {Fp(1.5), sim::Duration_Units::Seconds};
    auto guard = Timed(m, hero + "/guard/state", 1.5, 5);
    guard->whileInState = {Maker::LinkTo<sim::BehaviorTemplate>(ward)};

    // The preview sizes repeat numbers given to Shot above and have to change with them. The
    // shot's length is its start plus speed times lifetime: a hero of speed 8 has tuning 1 and
    // gets 0.8 + 16 = 16.8, one of speed 7.2 gets 0.8 + 14.4 = 15.2. The strike's 2.0 is its
    // distance of 1 plus its radius of 1.
    return {Maker::LinkTo(Ability(m, hero + "/dash", dash, {CastDirectionType::ForwardOnly})),
            Maker::LinkTo(Ability(m, hero + "/shot", shoot,
                                  {CastDirectionType::DirectionOnly, 0.5f, AbilityAim::Preview::Line,
                                   static_cast<float>(0.8 + 16 * tuning * 1.0), 0.25f})),
            Maker::LinkTo(Ability(m, hero + "/strike", strike,
                                  {CastDirectionType::DirectionOnly, 0.5f, AbilityAim::Preview::Line, 2.0f, 0.9f})),
            Maker::LinkTo(Ability(m, hero + "/guard", guard, {CastDirectionType::ForwardOnly}))};
}

// The sizes are half extents, so the north wall at y = 19 with half height 1 reaches from 18 to
// 20. A box with a behaviour becomes a trigger that characters can enter, and one without is
// solid. The name matters as well: BuildSolidScenery draws a trigger only when its name contains
// "brush".
kit::Map::StaticCollider Box(const std::string& name, double x, double y, double halfX, double halfY,
                             const std::string& behaviour = {}) {
    kit::Map::StaticCollider collider;
    collider.Name = name;
    collider.AssetGuid = behaviour;
    collider.Collider.Shape = kit::Shape2D::Box({Fp(halfX), Fp(halfY)});
    collider.Collider.Position = {Fp(x), Fp(y)};
    collider.Collider.IsTrigger = !behaviour.empty();
    return collider;
}

std::shared_ptr<kit::Map> Arena(Maker& m, const std::shared_ptr<sim::HideCharacters>& brush) {
    auto data = m.Make<sim::MapExtraData>("arenas/practice/data");
    const std::vector<std::pair<double, double>> spawns{{-12, -12}, {12, 12}, {-12, 12}, {12, -12}, {0, -14},
                                                        {0, 14},    {-14, 0}, {14, 0},   {-6, -6},  {6, 6},
                                                        {-6, 6},    {6, -6},  {-9, 3},   {9, -3},   {3, 9}};
    for (const auto& [x, y] : spawns) data->deathmatchData.spawnPoints.emplace_back(Fp(x), Fp(y));
    data->lastManStandingData.deathCircleSpawnPoints = {{kit::FP::Zero, kit::FP::Zero}};
    for (int team = 0; team < 2; ++team) {
        sim::MapExtraData::PointList points;
        // Eight points in a column for each side, at y = -7, -5 and so on up to 7. Team 0 gets the
        // column at x = -13 and team 1 the one at x = 13, and the order of the lists carries the
        // team's index.
        for (int i = 0; i < 8; ++i) points.data.emplace_back(Fp(team == 0 ? -13 : 13), Fp(-7 + 2 * i));
        data->teamDeathmatchData.spawnPoints.push_back(points);
        data->lastTeamStandingData.spawnPoints.push_back(points);
        data->bombDefusalData.spawnPoints.push_back(points);
    }
    // Waypoint 0 is the centre and 1 to 8 go round it in order, so the links below depend on the
    // order of this list.
    const std::vector<std::pair<double, double>> ring{{0, 0},   {10, 0},    {10, 10}, {0, 10},  {-10, 10},
                                                      {-10, 0}, {-10, -10}, {0, -10}, {10, -10}};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        sim::MapExtraData::Waypoint point{{Fp(ring[i].first), Fp(ring[i].second)}, {}};
        // The centre leads to the odd points, which lie straight along the axes. Each outer point
        // leads to the next one round and back to the centre; i % 8 + 1 turns 1 into 2 and closes
        // the ring by turning 8 into 1.
        if (i == 0)
            point.nextIdxs = {1, 3, 5, 7};
        else
            point.nextIdxs = {static_cast<std::int32_t>(i % 8 + 1), 0};
        data->waypoints.push_back(point);
    }
    auto map = m.Make<kit::Map>("arenas/practice");
    // The map names its extra data by guid only, which is why the data is made first.
    map->UserAssetGuid = data->Guid();
    map->StaticColliders = {Box("wall north", 0, 19, 20, 1),
                            Box("wall south", 0, -19, 20, 1),
                            Box("wall east", 19, 0, 1, 20),
                            Box("wall west", -19, 0, 1, 20),
                            Box("pillar ne", 5, 5, 1, 1),
                            Box("pillar sw", -5, -5, 1, 1),
                            Box("crate nw", -6, 7, 0.8, 0.8),
                            Box("crate se", 6, -7, 0.8, 0.8),
                            Box("brush west", -13, 6, 2.5, 2, brush->Guid()),
                            Box("brush east", 13, -6, 2.5, 2, brush->Guid()),
                            Box("brush middle", 0, 6, 3, 1.5, brush->Guid())};
    return map;
}

/// The arena's map, its simulation settings and brush, and its effect views, into `arena`'s registry.
void AddArena(PracticeArena& arena, Maker& m) {
    // Made before the map, because the brush colliders carry its guid.
    auto brush = m.Make<sim::HideCharacters>("behaviours/brush");
    arena.map = Arena(m, brush);
    // FindMap searches this list and not `map`, so the map has to be in both.
    arena.maps = {arena.map};
    RegisterSolidEffectViews(*arena.registry);
}

} // namespace

// Makes a new arena with a full set of assets on each call. The guids are fixed, so two arenas
// hold assets of equal guids in their own registries, while their aims are registered under the
// same keys.
PracticeArena PracticeArena::Build() {
    PracticeArena arena;
    Maker m{*arena.registry};
    auto settings = m.Make<sim::SimulationConfig>("simulation");
    settings->Physics = std::make_shared<sim::SimulationConfig::SimulationConfigPhysics>();
    // The walls and brushes are static colliders, so contacts with them need this to raise events.
    settings->Physics->RaiseCollisionEventsForStatics = true;
    settings->Physics->UseAngularVelocity = false;
    auto caster = m.Make<sim::Caster>("behaviours/caster");
    auto health = m.Make<sim::Health>("behaviours/health");
    health->max = kit::FP(100);
    auto player = m.Make<sim::PlayerMind>("minds/player");
    auto bot = m.Make<sim::TrainingAIMind>("minds/bot");
    auto input = m.Make<sim::AbilityInput>("inputs/ability");
    auto constants = m.Make<sim::ExtraConstants>("constants");
    constants->playerMind = Maker::LinkTo<sim::MindData>(player);
    constants->bots.mind = Maker::LinkTo<sim::MindData>(bot);
    constants->abilityInput = Maker::LinkTo<sim::CharacterInput>(input);
    constants->gameStartTimeout = kit::FP(10);
    // Health is applied on spawning, while the caster behaviour goes through the separate list for
    // active objects.
    constants->applyOnSpawn = {Maker::LinkTo<sim::BehaviorTemplate>(health)};
    constants->addToAllActiveObjects = {Maker::LinkTo<sim::BehaviorTemplate>(caster)};
    arena.constants = Maker::LinkTo(constants);

    AddArena(arena, m);
    for (const HeroLook& look : Looks) {
        const std::string view = std::string("heroes/") + look.name;
        // The view is registered under the same string that the hero's `viewName` gets below,
        // without the "practice/" that Make puts before asset guids.
        RegisterSolidHeroView(*arena.registry, view, look.shape, look.colour);
        auto hero = m.Make<sim::CharacterData>(std::string("heroes/") + look.name, look.name);
        hero->autoGeneratedByClient.viewName = view;
        hero->ColliderRadius = Fp(0.5);
        hero->MoveSpeed = Fp(look.speed);
        hero->TurnSpeedDegrees = kit::FP(720);
        // Dividing by the base speed of 8 makes faster heroes shoot faster too: 8.6 / 8 = 1.075,
        // so the bolt flies at 17.2.
        hero->initialAbilities = Kit(m, std::string("heroes/") + look.name, look.speed / 8);
        arena.heroes.push_back({look.name, look.colour, Maker::LinkTo(hero)});
    }

    // Both team modes link to these same two assets.
    auto teamA = m.Make<sim::TeamData>("teams/gold", "Gold");
    auto teamB = m.Make<sim::TeamData>("teams/teal", "Teal");
    auto deathmatch = m.Make<sim::Deathmatch>("modes/deathmatch", "Deathmatch");
    deathmatch->playToScore = 10;
    deathmatch->gameStartDelay = kit::FP(3);
    auto team = m.Make<sim::TeamDeathmatch>("modes/team-deathmatch", "Team Deathmatch");
    team->teams = {Maker::LinkTo(teamA), Maker::LinkTo(teamB)};
    team->playToScore = 15;
    team->gameStartDelay = kit::FP(3);
    auto last = m.Make<sim::LastManStanding>("modes/last-man-standing", "Last Man Standing");
    last->gameStartDelay = kit::FP(3);
    auto lastTeam = m.Make<sim::LastTeamStanding>("modes/last-team-standing", "Last Team Standing");
    lastTeam->teams = {Maker::LinkTo(teamA), Maker::LinkTo(teamB)};
    lastTeam->playToScore = 3;
    lastTeam->roundStartTime = kit::FP(3);
    // FindMode compares against these short keys, not against the guids or the display names. The
    // links are to the common base type, so that one list can hold every kind of rules.
    arena.modes = {{"deathmatch", Maker::LinkTo<sim::GameRulesData>(deathmatch)},
                   {"team-deathmatch", Maker::LinkTo<sim::GameRulesData>(team)},
                   {"last-man-standing", Maker::LinkTo<sim::GameRulesData>(last)},
                   {"last-team-standing", Maker::LinkTo<sim::GameRulesData>(lastTeam)}};
    return arena;
}

// The name must match exactly, case included. The pointer leads into `heroes`, so it is good only
// while the arena lives and the list is unchanged; null means that no hero has the name.
const PracticeArena::Hero* PracticeArena::FindHero(const std::string& name) const {
    for (const Hero& hero : heroes)
        if (hero.name == name) return &hero;
    return nullptr;
}

// Takes a full guid exactly as written, or the map's name or the last part of its guid in any
// case. For the guid "practice/arenas/practice", "Practice" matches by the last part. The first
// match in the list wins, and null means none.
std::shared_ptr<kit::Map> PracticeArena::FindMap(const std::string& name) const {
    auto lower = [](std::string text) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(name);
    for (const auto& candidate : maps) {
        const std::string& guid = candidate->Guid();
        // For a guid without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so the
        // whole guid is compared.
        if (guid == name || lower(candidate->Name()) == wanted ||
            lower(guid.substr(guid.find_last_of('/') + 1)) == wanted)
            return candidate;
    }
    return nullptr;
}

// An exact match on the key; an unknown name gives nullopt instead of an empty link, so the caller
// can tell the two apart.
std::optional<sim::Link<sim::GameRulesData>> PracticeArena::FindMode(const std::string& name) const {
    for (const auto& [mode, link] : modes)
        if (mode == name) return link;
    return std::nullopt;
}

// The pointer follows the same rule as FindHero's: it leads into the list and does not keep the
// scenario alive.
const PracticeArena::Scenario* PracticeArena::FindScenario(const std::string& name) const {
    for (const Scenario& scenario : scenarios)
        if (scenario.name == name) return &scenario;
    return nullptr;
}

} // namespace client
