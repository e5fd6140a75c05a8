/*
 * Turns a choice of mode and map, or the bytes of a recording, into a match ready to start.
 * PlayablePairs and SetUpMatch rest on the same tests (MapPlays, FindMode and CanEnd), so a change
 * to one of these affects both what is listed and what is accepted. SetUpRecordedMatch skips them
 * and checks just that the named mode and map exist. AddViewStandIns changes the content's
 * registry and belongs before the match is played.
 */
#include "apps/skirlane-sim/match_setup.h"

#include "platform/kit/assets/map.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/state/extra_constants.h"
#include "sim/state/game_rules_extra_data.h"

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace skirlane_sim {

namespace {

/// The mode classes in the order `list` prints them.
constexpr std::array<const char*, 6> ModeClasses = {"Deathmatch",       "TeamDeathmatch", "LastManStanding",
                                                    "LastTeamStanding", "BombDefusal",    "Singleplayer"};

bool TeamsReady(const sim::MapExtraData::TeamMapData& data) {
    // The size test is needed because all_of is true for an empty list. One team without spawn
    // points spoils the map, even when two others have some.
    return data.spawnPoints.size() >= 2 && std::all_of(data.spawnPoints.begin(), data.spawnPoints.end(),
                                                       [](const auto& list) { return !list.data.empty(); });
}

/// Whether the map holds what the mode needs to start.
bool MapPlays(const sim::MapExtraData& map, const std::string& mode) {
    // Names are compared with the entries of ModeClasses; a mode added there needs a line here
    // too, or the final `return false` keeps it off every map.
    if (mode == "Deathmatch") return !map.deathmatchData.spawnPoints.empty();
    if (mode == "LastManStanding")
        return !map.deathmatchData.spawnPoints.empty() && !map.lastManStandingData.deathCircleSpawnPoints.empty();
    if (mode == "TeamDeathmatch") return TeamsReady(map.teamDeathmatchData);
    if (mode == "LastTeamStanding") return TeamsReady(map.lastTeamStandingData);
    if (mode == "BombDefusal") return TeamsReady(map.bombDefusalData);
    if (mode == "Singleplayer") return !map.singleplayerData.bots.empty();
    return false;
}

// A map points to its game data through UserAssetGuid. Callers test the result for null before
// using it.
const sim::MapExtraData* ExtraOf(const sim::BakedContent& content, const kit::Map& map) {
    return content.Find<sim::MapExtraData>(map.UserAssetGuid);
}

// The name must match exactly, and the first map wins if two share it.
const kit::Map* FindMap(const sim::BakedContent& content, const std::string& name) {
    for (const kit::Map* map : content.AllOf<kit::Map>())
        if (map->Name() == name) return map;
    return nullptr;
}

/// The scenario a map names in its client data, else the first scenario of the content.
const sim::GameRulesData* ScenarioFor(const sim::BakedContent& content, const kit::Map& map) {
    // Each condition falls through to the search below: no client data, no "scenario" text in it,
    // or a name that finds no rules asset.
    if (const auto* client = content.ClientData(map.Guid()))
        if (const auto* scenario = client->if_contains("scenario"); scenario != nullptr && scenario->is_string())
            if (auto* named = content.Find<sim::GameRulesData>(std::string(scenario->as_string()))) return named;
    for (const auto* mode : content.AllOf<sim::GameRulesData>())
        if (mode->ClassName() == "Singleplayer") return mode;
    return nullptr;
}

// Just a scenario depends on the map. For the other modes the first rules asset of that class is
// taken, whichever map is played.
const sim::GameRulesData* FindMode(const sim::BakedContent& content, const std::string& mode, const kit::Map& map) {
    if (mode == "Singleplayer") return ScenarioFor(content, map);
    for (const auto* rules : content.AllOf<sim::GameRulesData>())
        if (rules->ClassName() == mode) return rules;
    return nullptr;
}

/// Whether the rules can end the match: a scenario without objectives and failure conditions (free play) goes on
/// until its player leaves, so no bot match of it ever ends.
bool CanEnd(const sim::GameRulesData& rules) {
    // The cast gives null for rules that are not a scenario, and those count as able to end. For a
    // scenario, one objective or one failure condition is enough.
    const auto* scenario = dynamic_cast<const sim::Singleplayer*>(&rules);
    return scenario == nullptr || !scenario->objectives.empty() || !scenario->failureConditions.empty();
}

/// Join data for a hero: the hero and its four abilities, on the first team.
std::vector<std::uint8_t> JoinDataFor(const sim::CharacterData& hero, int slot) {
    sim::RuntimePlayer player;
    player.Template.Guid = hero.Guid();
    for (const auto& ability : hero.initialAbilities) player.abilities.push_back(ability);
    // Slots count from 0 and names from 1, so slot 0 becomes "Player 1".
    player.name = "Player " + std::to_string(slot + 1);
    // Slots alternate between two teams: 0, 2 and 4 get team 0, while 1, 3 and 5 get team 1.
    player.teamId = slot % 2;
    return sim::RuntimePlayer::ToByteArray(player);
}

// Takes the first settings asset, or null when the content has none; SetUpMatch then leaves the
// reference in its configuration unset.
const sim::SimulationConfig* SimulationConfigOf(const sim::BakedContent& content) {
    const auto all = content.AllOf<sim::SimulationConfig>();
    return all.empty() ? nullptr : all.front();
}

/// Every text held under a key that names a view, anywhere in the value.
void CollectViewNames(const boost::json::value& value, std::set<std::string>& names) {
    if (const auto* object = value.if_object()) {
        for (const auto& [key, member] : *object) {
            if ((key == "viewName" || key == "spawnEffectView") && member.is_string())
                names.emplace(member.get_string());
            CollectViewNames(member, names);
        }
    } else if (const auto* array = value.if_array()) {
        for (const auto& item : *array) CollectViewNames(item, names);
    }
}

} // namespace

// `bots` counts the heroes added beyond the player slots, not the size of the match. The modes
// accepted here must keep up with ModeClasses, since null means that no bots are asked for.
std::shared_ptr<sim::GameRulesExtraData> BotsFor(const std::string& mode, std::int32_t bots) {
    if (mode == "Deathmatch") return std::make_shared<sim::DeathmatchExtraData>(bots);
    if (mode == "TeamDeathmatch") return std::make_shared<sim::TeamDeathmatchExtraData>(bots);
    if (mode == "LastManStanding") return std::make_shared<sim::LastManStandingExtraData>(bots);
    if (mode == "LastTeamStanding") return std::make_shared<sim::LastTeamStandingExtraData>(bots);
    if (mode == "BombDefusal") return std::make_shared<sim::BombDefusalExtraData>(bots);
    return nullptr;
}

void AddViewStandIns(const sim::BakedContent& content, const std::filesystem::path& dir) {
    // Reads the baked file again as plain JSON, so view names are found by key at whatever depth
    // they sit, without knowing the asset types.
    std::ifstream file(dir / sim::BakedAssetsFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    const boost::json::value baked = boost::json::parse(text);
    // Entries without "fields" are passed over, but a file without an "assets" array throws and
    // ends the program through main.
    for (const auto& entry : baked.at("assets").as_array())
        if (const auto* fields = entry.as_object().if_contains("fields")) CollectViewNames(*fields, names);
    for (const auto& name : names)
        if (content.Find(name) == nullptr) content.Registry().Add(std::make_shared<kit::Asset>(name, name));
}

std::vector<std::pair<std::string, std::string>> PlayablePairs(const sim::BakedContent& content) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* mode : ModeClasses)
        for (const kit::Map* map : content.AllOf<kit::Map>()) {
            const sim::MapExtraData* extra = ExtraOf(content, *map);
            // A map without game data is skipped quietly here, whereas SetUpMatch throws for the
            // same case.
            if (extra == nullptr || !MapPlays(*extra, mode)) continue;
            const sim::GameRulesData* rules = FindMode(content, mode, *map);
            if (rules == nullptr || !CanEnd(*rules)) continue;
            pairs.emplace_back(mode, map->Name());
        }
    return pairs;
}

MatchSetup SetUpMatch(const sim::BakedContent& content, const MatchChoice& choice) {
    // choice.mode is a std::string, so this compares text and not pointers. Testing the mode first
    // gives a misspelt one its own message instead of "cannot play".
    if (std::find(ModeClasses.begin(), ModeClasses.end(), choice.mode) == ModeClasses.end())
        throw std::invalid_argument("unknown mode '" + choice.mode + "'");
    const kit::Map* map = FindMap(content, choice.map);
    if (map == nullptr) throw std::invalid_argument("unknown map '" + choice.map + "'");
    const sim::MapExtraData* extra = ExtraOf(content, *map);
    const sim::GameRulesData* mode = FindMode(content, choice.mode, *map);
    if (extra == nullptr || mode == nullptr || !MapPlays(*extra, choice.mode))
        throw std::invalid_argument("map '" + choice.map + "' cannot play " + choice.mode);
    // Has to follow the null test above, because it dereferences the mode.
    if (!CanEnd(*mode))
        throw std::invalid_argument("map '" + choice.map + "' is free play: its scenario has no objective or " +
                                    "failure condition, so it never ends");
    const auto heroes = content.AllOf<sim::CharacterData>();
    // Also protects the choice of heroes below, where the remainder is taken by heroes.size().
    if (heroes.empty()) throw std::invalid_argument("the content has no heroes");
    const bool scenario = choice.mode == "Singleplayer";
    // A scenario is exempt because BotsFor gives it no extra data, so the hero count has no effect
    // there. Otherwise 4 players allow from 4 to 15 heroes.
    if (!scenario && (choice.heroes < choice.players || choice.heroes > MostHeroes))
        throw std::invalid_argument("a match holds from " + std::to_string(choice.players) + " to " +
                                    std::to_string(MostHeroes) + " heroes");

    MatchSetup setup;
    setup.config = std::make_shared<sim::RuntimeConfig>();
    sim::RuntimeConfig& config = *setup.config;
    config.GameRules.Guid = mode->Guid();
    config.constants.Guid = ConstantsGuid;
    // A bot match keeps its one player slot empty: the mode fills it, and the extra heroes, with bots.
    const int present = scenario || choice.players > 1 ? choice.players : 0;
    // For a bot match of 6 heroes and 1 player this asks for 5 more, and the empty player slot
    // makes the sixth. Four peers with 6 heroes ask for 2.
    config.gameRulesExtraData = BotsFor(choice.mode, static_cast<std::int32_t>(choice.heroes - choice.players));
    config.PlayerCount = choice.players;
    // Offers the mode every hero of the content as a loadout for its bots.
    for (const auto* hero : heroes) config.botLoadouts.push_back({hero->Guid()});
    config.Seed = choice.seed;
    config.Map.Guid = map->Guid();
    setup.simulationConfig = SimulationConfigOf(content);
    if (setup.simulationConfig != nullptr) config.SimulationConfig.Guid = setup.simulationConfig->Guid();
    // Must come after the last change to the configuration: the bytes are a snapshot, and later
    // edits to `config` would not appear in them.
    setup.configBytes = sim::RuntimeConfig::ToByteArray(config);
    // There is an entry for each player slot, and one that is not filled below stays without a
    // value, which marks the absent player of a bot match.
    setup.playerData.resize(static_cast<std::size_t>(choice.players));
    for (int slot = 0; slot < present; ++slot) {
        const auto index = static_cast<std::size_t>(choice.seed + slot * 3) % heroes.size();
        setup.playerData[static_cast<std::size_t>(slot)] = JoinDataFor(*heroes[index], slot);
    }
    return setup;
}

MatchSetup SetUpRecordedMatch(const sim::BakedContent& content, const std::vector<std::uint8_t>& bytes) {
    MatchSetup setup;
    setup.config = sim::RuntimeConfig::FromByteArray(bytes);
    // The recorded bytes are kept as they came rather than written anew from the parsed
    // configuration, so they stay identical to the recording's.
    setup.configBytes = bytes;
    const auto& guid = setup.config->SimulationConfig.Guid;
    // A recording that names its settings gets those; one that names none gets the first in the
    // content.
    setup.simulationConfig = guid ? content.Find<sim::SimulationConfig>(*guid) : SimulationConfigOf(content);
    const auto& mode = setup.config->GameRules.Guid;
    // A reference without a GUID passes; the check is for a named mode that this content does not
    // hold. The map below is treated the same way.
    if (mode && content.Find<sim::GameRulesData>(*mode) == nullptr)
        throw std::invalid_argument("the recording's mode is not in this content");
    const auto& map = setup.config->Map.Guid;
    if (map && content.Find<kit::Map>(*map) == nullptr)
        throw std::invalid_argument("the recording's map is not in this content");
    return setup;
}

} // namespace skirlane_sim
