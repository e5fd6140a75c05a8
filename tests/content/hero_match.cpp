/*
 * Builds one match from the baked content and steps its single frame by hand. The constructor
 * looks up the map, mode and hero by name, fills a runtime config, packs player 0's join data and
 * creates the simulation with its frame; a name that matches nothing throws std::invalid_argument.
 * Each Tick then writes player 0's input into that frame and simulates it in place. Hero, Heroes
 * and UntilHeroStands read the same frame, so their answers hold for the tick last simulated.
 */
#include "tests/content/hero_match.h"

#include "apps/skirlane-sim/match_setup.h"
#include "platform/kit/assets/map.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/game_rules_extra_data.h"
#include "sim/state/runtime_config.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace hero_match {

namespace {

const kit::Map& MapNamed(const std::string& name) {
    for (const kit::Map* map : Content().AllOf<kit::Map>())
        if (map->Name() == name) return *map;
    throw std::invalid_argument("no map " + name);
}

const sim::CharacterData& HeroNamed(const std::string& name) {
    for (const sim::CharacterData* hero : Content().AllOf<sim::CharacterData>())
        if (hero->Name() == name) return *hero;
    throw std::invalid_argument("no hero " + name);
}

const sim::GameRulesData& ModeFor(const std::string& mode, const kit::Map& map) {
    if (mode == "Singleplayer") {
        // A map without client data and a scenario that is missing or no string end in the same
        // error; a scenario that matches no rules asset gets its own.
        const auto* client = Content().ClientData(map.Guid());
        const auto* scenario = client != nullptr ? client->if_contains("scenario") : nullptr;
        if (scenario == nullptr || !scenario->is_string()) throw std::invalid_argument(map.Name() + " has no scenario");
        if (auto* named = Content().Find<sim::GameRulesData>(std::string(scenario->as_string()))) return *named;
        throw std::invalid_argument(map.Name() + " names an unknown scenario");
    }
    // Other modes match on the class name, not the asset name, and the first rules asset of that
    // class wins.
    for (const auto* rules : Content().AllOf<sim::GameRulesData>())
        if (rules->ClassName() == mode) return *rules;
    throw std::invalid_argument("no mode " + mode);
}

/// The inside of the outer walls: around the points where heroes are meant to be (the waypoints and spawns), the
/// nearest face of a solid box that spans all of them across.
Ground GroundOf(const kit::Map& map, const sim::MapExtraData& data) {
    std::vector<glm::vec2> inside;
    for (const auto& waypoint : data.waypoints) inside.push_back(Flat(waypoint.position));
    for (const auto& spawn : data.deathmatchData.spawnPoints) inside.push_back(Flat(spawn));
    // Added unconditionally, so `inside` holds at least one point and low and high become real
    // bounds.
    inside.push_back(Flat(data.singleplayerData.spawnPoint));
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};
    for (const glm::vec2 p : inside) low = glm::min(low, p), high = glm::max(high, p);
    // Every side starts unbounded and walls pull it inwards; a side where no box qualifies stays
    // at the float limit.
    Ground ground{glm::vec2{std::numeric_limits<float>::lowest()}, glm::vec2{std::numeric_limits<float>::max()}};
    for (const auto& s : map.StaticColliders) {
        const kit::StaticCollider2D& c = s.Collider;
        // The corner arithmetic below holds for unrotated boxes, so other shapes and rotated boxes
        // are passed over.
        if (c.IsTrigger || c.Layer != 0 || c.Shape.Type != kit::ShapeType::Box || c.Rotation.RawValue != 0) continue;
        const glm::vec2 centre = Flat(c.Position);
        const glm::vec2 half = Flat(c.Shape.Extents);
        const glm::vec2 lo = centre - half;
        const glm::vec2 hi = centre + half;
        for (int axis = 0; axis < 2; ++axis) {
            const int other = 1 - axis;
            // A box must cover the points' whole range on the other axis, which rules out pillars
            // and short walls. With points over x 1 to 9 and y 2 to 6, a box over x 10 to 12 and y
            // 0 to 8 sets max.x to 10; for the y axis it is skipped, since 10 > 1.
            if (lo[other] > low[other] || hi[other] < high[other]) continue;
            if (lo[axis] >= high[axis]) ground.max[axis] = std::min(ground.max[axis], lo[axis]);
            if (hi[axis] <= low[axis]) ground.min[axis] = std::max(ground.min[axis], hi[axis]);
        }
    }
    return ground;
}

} // namespace

const sim::BakedContent& Content() {
    static const sim::BakedContent content = [] {
        sim::BakedContent loaded = sim::LoadBakedContent(SKIRLANE_BAKED_CONTENT);
        skirlane_sim::AddViewStandIns(loaded, SKIRLANE_BAKED_CONTENT);
        return loaded;
    }();
    return content;
}

HeroMatch::HeroMatch(const Choice& choice) : atControls_(choice.atControls) {
    const kit::Map& map = MapNamed(choice.map);
    const auto* data = Content().Find<sim::MapExtraData>(map.UserAssetGuid);
    if (data == nullptr) throw std::invalid_argument(map.Name() + " has no map data");
    ground_ = GroundOf(map, *data);
    const sim::GameRulesData& mode = ModeFor(choice.mode, map);
    config_ = std::make_shared<sim::RuntimeConfig>();
    config_->GameRules.Guid = mode.Guid();
    config_->constants.Guid = skirlane_sim::ConstantsGuid;
    config_->gameRulesExtraData = skirlane_sim::BotsFor(choice.mode, choice.bots);
    config_->PlayerCount = 1;
    // With botsPlayTheHero, an unknown hero name leaves this list empty, but HeroNamed below then
    // throws.
    for (const auto* hero : Content().AllOf<sim::CharacterData>())
        if (!choice.botsPlayTheHero || hero->Name() == choice.hero) config_->botLoadouts.push_back({hero->Guid()});
    config_->Seed = choice.seed;
    config_->Map.Guid = map.Guid();
    const auto configs = Content().AllOf<sim::SimulationConfig>();
    const sim::SimulationConfig* simulationConfig = configs.empty() ? nullptr : configs.front();
    if (simulationConfig != nullptr) config_->SimulationConfig.Guid = simulationConfig->Guid();

    const sim::CharacterData& hero = HeroNamed(choice.hero);
    sim::RuntimePlayer player;
    player.Template.Guid = hero.Guid();
    for (const auto& ability : hero.initialAbilities) player.abilities.push_back(ability);
    player.name = "Player";
    player.teamId = 0;
    // Packed once here; Tick delivers these bytes on frame 1.
    joinData_ = sim::RuntimePlayer::ToByteArray(player);

    kit::SessionConfig session;
    session.PlayerCount = 1;
    simulation_ = std::make_unique<skirlane_sim::TallyingSimulation>(session, config_, simulationConfig, Content());
    frame_ = simulation_->CreateFrame();
    frame_->IsVerified = true;
    simulation_->InitializeFrame(*frame_);
}

HeroMatch::~HeroMatch() = default;

void HeroMatch::Tick(const sim::InputStruct& input) {
    frame_->Number += 1;
    // Clears the previous tick's flags as well as its bytes, since the copy below writes just the
    // input struct.
    frame_->Inputs[0] = {};
    std::memcpy(frame_->Inputs[0].Bytes.data(), &input, sizeof input);
    if (!atControls_) frame_->Inputs[0].Flags = kit::InputPlayerNotPresent;
    // Later frames empty the slot again, so the join data arrives a single time.
    frame_->DeliveredPlayerData[0] = frame_->Number == 1 ? std::optional(joinData_) : std::nullopt;
    simulation_->SimulateTick(*frame_);
    simulation_->AfterTick(*frame_, events_);
    events_.ForgetThrough(frame_->Number);
}

bool HeroMatch::UntilHeroStands(int limit) {
    // Looks before it ticks, so a hero already standing costs no tick, and a limit of 0 returns
    // false at once.
    for (int i = 0; i < limit; ++i) {
        sim::Frame::Current = &Frame();
        if (sim::CharacterOps::IsAlive(Hero())) return true;
        Tick();
    }
    return false;
}

sim::Frame& HeroMatch::Frame() const {
    return dynamic_cast<sim::Frame&>(*frame_);
}

sim::Character* HeroMatch::Hero() const {
    sim::Frame& f = Frame();
    // Reached through player 0's mind and looked up afresh on every call, because the character
    // can change between ticks.
    sim::Mind* mind = f.GetMind(f.Global()->Players[0].Mind);
    return mind != nullptr ? f.GetCharacter(mind->Fields.State.PlayerMind.Character) : nullptr;
}

std::vector<sim::Character*> HeroMatch::Heroes() const {
    std::vector<sim::Character*> heroes;
    auto all = Frame().GetAllCharacters();
    while (all.Next()) heroes.push_back(all.Current);
    return heroes;
}

} // namespace hero_match
