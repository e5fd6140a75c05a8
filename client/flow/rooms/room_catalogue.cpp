/*
 * Answers which maps, modes, heroes, kits and scenarios may be named, and holds the one installed
 * catalogue. Lookups are linear searches that return null for unknown names. AddAuthoredLists
 * works on a catalogue whose maps, modes and heroes are already filled, since it resolves the
 * authored GUIDs against them. The catalogue arrives either through Install or through a loader
 * that EnsureLoaded runs on demand; both share one `loaded` flag, which decides whether the loader
 * still has to run.
 */
#include "client/flow/rooms/room_catalogue.h"

#include "platform/engine/platform/logger.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/content/asset_classes.h"
#include "sim/content/authored_data.h"
#include "sim/game/rules/game_rules_data.h"

#include <algorithm>
#include <cctype>

namespace client {

namespace {

// The first match wins when values repeat. The result points into the list itself, so it must not
// be kept across a change to that list or the installation of another catalogue.
template <class T, class Member>
const T* FirstWith(const std::vector<T>& list, Member member, std::string_view value) {
    auto found = std::ranges::find_if(list, [&](const T& entry) { return entry.*member == value; });
    return found == list.end() ? nullptr : &*found;
}

RoomCatalogue& Installed() {
    static RoomCatalogue catalogue;
    return catalogue;
}

struct Loading {
    std::function<RoomCatalogue()> loader;
    bool loaded = false;
};
Loading& Load() {
    static Loading loading;
    return loading;
}

/// The first asset of class T in `registry`, or null.
template <class T>
const T* FirstOf(const kit::AssetRegistry& registry) {
    // Ids are counted from 1 here, so the bound includes Count(). With several assets of the
    // class, the one with the lowest id is taken.
    for (std::size_t id = 1; id <= registry.Count(); ++id)
        if (const auto* found = dynamic_cast<const T*>(registry.ById(static_cast<std::int32_t>(id)))) return found;
    return nullptr;
}

void Skip(const std::string& list, const std::optional<std::string>& guid) {
    engine::Logger::Warn("The " + list + " names \"" + guid.value_or("") + "\", which this build lacks");
}

} // namespace

// Compares the whole class name, so a rules class that is not in the table, even one derived from
// a listed class, gives Other, as does an asset without a class.
ModeKind RoomCatalogue::KindOf(const sim::GameRulesData& rules) {
    const sim::AssetClass* assetClass = sim::ClassOf(rules);
    const std::string name = assetClass != nullptr ? assetClass->name : std::string();
    static const std::pair<const char*, ModeKind> kinds[] = {
        {"Deathmatch", ModeKind::Deathmatch},           {"TeamDeathmatch", ModeKind::TeamDeathmatch},
        {"LastManStanding", ModeKind::LastManStanding}, {"LastTeamStanding", ModeKind::LastTeamStanding},
        {"BombDefusal", ModeKind::BombDefusal},         {"Singleplayer", ModeKind::Singleplayer}};
    for (const auto& [className, kind] : kinds)
        if (name == className) return kind;
    return ModeKind::Other;
}

// Starts from empty lists, so a repeated call does not pile up entries. If the catalogue has maps
// A, B and C and the authored list links C, A and an unknown X, `roomMaps` becomes the scenes of C
// and A, B stops being an arena and X is logged.
void RoomCatalogue::AddAuthoredLists(const kit::AssetRegistry& registry) {
    roomMaps.clear();
    roomModes.clear();
    scenarios.clear();
    for (Map& map : maps) map.arena = false;
    if (const auto* list = FirstOf<sim::MapList>(registry))
        for (const auto& link : list->maps) {
            auto found = std::ranges::find_if(maps, [&](const Map& map) { return link.Guid == map.guid; });
            if (found == maps.end()) {
                Skip("room map list", link.Guid);
                continue;
            }
            found->arena = true;
            roomMaps.push_back(found->sceneName);
        }
    if (const auto* list = FirstOf<sim::ModeList>(registry))
        for (const auto& link : list->modes) {
            // The link may hold no GUID, so it is tested before it is dereferenced; both cases end
            // in the same warning.
            const Mode* mode = link.Guid ? ModeByGuid(*link.Guid) : nullptr;
            if (!mode) {
                Skip("room mode list", link.Guid);
                continue;
            }
            roomModes.push_back(mode->name);
        }
    if (const auto* list = FirstOf<sim::SingleplayerScenarios>(registry))
        for (const auto& scenario : list->scenarios) {
            const std::string mapGuid = scenario.map.Guid.value_or("");
            const std::string rulesGuid = scenario.rules.Guid.value_or("");
            const std::string heroGuid = scenario.character.Guid.value_or("");
            // All three parts must resolve, or the whole scenario is dropped. The warning carries
            // the scenario's name, not the GUID that failed.
            if (!MapByGuid(mapGuid) || !ModeByGuid(rulesGuid) || !HeroByGuid(heroGuid)) {
                Skip("scenario list", scenario.name);
                continue;
            }
            // A scenario is played alone: its bots are the ones its map places.
            scenarios.push_back({scenario.name, mapGuid, rulesGuid, heroGuid, 0, {}});
        }
}

const RoomCatalogue::Map* RoomCatalogue::MapByScene(std::string_view sceneName) const {
    return FirstWith(maps, &Map::sceneName, sceneName);
}
const RoomCatalogue::Map* RoomCatalogue::MapByGuid(std::string_view guid) const {
    return FirstWith(maps, &Map::guid, guid);
}
const RoomCatalogue::Mode* RoomCatalogue::ModeByName(std::string_view name) const {
    return FirstWith(modes, &Mode::name, name);
}
const RoomCatalogue::Mode* RoomCatalogue::ModeByGuid(std::string_view guid) const {
    return FirstWith(modes, &Mode::guid, guid);
}
const RoomCatalogue::Hero* RoomCatalogue::HeroByGuid(std::string_view guid) const {
    return FirstWith(heroes, &Hero::guid, guid);
}
const RoomCatalogue::Hero* RoomCatalogue::HeroByName(std::string_view name) const {
    const auto same = [&](std::string_view other) {
        // Lengths must agree as well, so a mere prefix of a hero's name does not match. The casts
        // matter because std::tolower is undefined for negative char values.
        return std::ranges::equal(name, other, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    const auto found =
        std::ranges::find_if(heroes, [&](const Hero& hero) { return same(hero.name) || same(hero.displayName); });
    return found == heroes.end() ? nullptr : &*found;
}
const RoomCatalogue::Kit* RoomCatalogue::KitByName(std::string_view name) const {
    return FirstWith(kits, &Kit::name, name);
}

const RoomCatalogue& RoomCatalogue::Current() {
    return Installed();
}
void RoomCatalogue::Install(RoomCatalogue catalogue) {
    Installed() = std::move(catalogue);
    // Marks the catalogue as present, so that a loader set earlier does not overwrite it at the
    // next EnsureLoaded.
    Load().loaded = true;
}

void RoomCatalogue::SetLoader(std::function<RoomCatalogue()> loader) {
    Load().loader = std::move(loader);
    // A new loader takes precedence over what is there: the next EnsureLoaded runs it and replaces
    // even an installed catalogue.
    Load().loaded = false;
}

void RoomCatalogue::EnsureLoaded() {
    if (Load().loaded || !Load().loader) return;
    Installed() = Load().loader();
    // Set after the loader has returned, so a loader that throws leaves the old catalogue in place
    // and is run again at the next call.
    Load().loaded = true;
}

} // namespace client
