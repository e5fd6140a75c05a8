#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace client {

class LocalAbilityIndicator;

/// Makes the aiming preview of an ability from its aim view (`effects/<ability>_aim` beside the ability's effect
/// view): a line view previews a shot or a dash, clipped where it would hit; an arc view a lobbed throw; a circle
/// view an area where the ability's object lands (or on the hero); a cone view a swing in front of the hero; several
/// pieces laid at once, a wall. The reach and width come from the objects the ability spawns.
class AbilityIndicatorFactory {
public:
    /// The content folder the views are read from.
    static void SetFolder(std::filesystem::path folder);
    /// A new preview of the ability with this asset id (not parented), or null when it has no aim view.
    static LocalAbilityIndicator* Create(engine::World& world, std::int32_t abilityId);
    /// The aim view's file of an ability, relative to the content folder; empty when it has none.
    static std::string AimViewOf(std::int32_t abilityId);
};

} // namespace client
