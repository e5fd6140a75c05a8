#pragma once

#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/assets/map.h"
#include "sim/state/asset_ref.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {
class CharacterData;
class ExtraConstants;
class GameRulesData;
} // namespace sim

namespace client {

/// The content a match is played with: the baked maps, heroes, modes and scenarios of the content folder.
struct PracticeArena {
    struct Hero {
        std::string name;
        glm::vec4 colour;
        sim::Link<sim::CharacterData> link;
    };

    std::shared_ptr<kit::AssetRegistry> registry = std::make_shared<kit::AssetRegistry>();
    /// The map played when no other is named.
    std::shared_ptr<kit::Map> map;
    /// Every map of the content, `map` first.
    std::vector<std::shared_ptr<kit::Map>> maps;
    sim::Link<sim::ExtraConstants> constants;
    std::vector<Hero> heroes;
    /// By mode name: "deathmatch", "team-deathmatch", "last-man-standing", "last-team-standing",
    /// "bomb-defusal", "singleplayer".
    std::vector<std::pair<std::string, sim::Link<sim::GameRulesData>>> modes;
    /// A scripted singleplayer match: its rules and the map that places its bots.
    struct Scenario {
        std::string name; ///< The last part of its GUID: "clear-the-yard".
        sim::Link<sim::GameRulesData> rules;
        std::shared_ptr<kit::Map> map;
    };
    std::vector<Scenario> scenarios;

    /// The baked maps, heroes, modes and constants of a content folder, loaded into the asset database (which must
    /// outlive the arena), their views made from the folder's templates; Quarry, when present, is the map played
    /// when none is named. None when the folder holds no baked content. Throws what loading the folder throws.
    static std::optional<PracticeArena> FromBakedContent(const std::filesystem::path& folder);

    /// What the registry lives in, when it is not owned alone.
    std::shared_ptr<void> owner;
    /// The hero, mode or scenario of this name, with letter case, blanks, hyphens and underscores ignored
    /// ("TeamDeathmatch" finds "team-deathmatch"); null or none when there is none.
    [[nodiscard]] const Hero* FindHero(const std::string& name) const;
    /// The map of this GUID, or of this name or last part of its GUID with letter case ignored; null for none.
    [[nodiscard]] std::shared_ptr<kit::Map> FindMap(const std::string& name) const;
    [[nodiscard]] std::optional<sim::Link<sim::GameRulesData>> FindMode(const std::string& name) const;
    [[nodiscard]] const Scenario* FindScenario(const std::string& name) const;
};

} // namespace client
