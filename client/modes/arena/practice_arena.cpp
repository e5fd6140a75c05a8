/*
 * Resolves typed names to loaded content by scanning each list in order, so the first match wins.
 * Hero and scenario results point into the arena's own vectors and dangle once those reallocate or
 * the arena is destroyed.
 */
#include "client/modes/arena/practice_arena.h"

#include <cctype>

namespace client {
namespace {

/// A name as a player may type it: "TeamDeathmatch", "team-deathmatch" and "Team Deathmatch" are one name.
std::string Folded(const std::string& name) {
    std::string folded;
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold.
    for (const char c : name)
        if (c != '-' && c != '_' && c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

const PracticeArena::Hero* PracticeArena::FindHero(const std::string& name) const {
    for (const Hero& hero : heroes)
        if (Folded(hero.name) == Folded(name)) return &hero;
    return nullptr;
}

std::shared_ptr<kit::Map> PracticeArena::FindMap(const std::string& name) const {
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(name);
    for (const auto& candidate : maps) {
        const std::string& guid = candidate->Guid();
        // The full GUID must match exactly. Without a slash, find_last_of gives npos and npos + 1
        // wraps to 0, so the whole GUID is compared; "maps/Old-Yard" is found by "old-yard" but
        // not by "oldyard".
        if (guid == name || lower(candidate->Name()) == wanted ||
            lower(guid.substr(guid.find_last_of('/') + 1)) == wanted)
            return candidate;
    }
    return nullptr;
}

std::optional<sim::Link<sim::GameRulesData>> PracticeArena::FindMode(const std::string& name) const {
    for (const auto& [mode, link] : modes)
        if (Folded(mode) == Folded(name)) return link;
    return std::nullopt;
}

const PracticeArena::Scenario* PracticeArena::FindScenario(const std::string& name) const {
    for (const Scenario& scenario : scenarios)
        if (Folded(scenario.name) == Folded(name)) return &scenario;
    return nullptr;
}

} // namespace client
