#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace client {

class LocalAbilityIndicator;

/// Makes the aiming preview that an ability's graph state names as its indicator view: a line view previews a shot or a
/// dash, clipped where it would hit; an arc view a lobbed throw; a circle view an area where the ability's object lands
/// (or on the hero); a cone view a swing in front of the hero; several pieces laid at once, a wall. The reach and width
/// come from the objects the ability spawns.
class AbilityIndicatorFactory {
public:
    /// The content folder the views are read from.
    static void SetFolder(std::filesystem::path folder);
    /// A new preview (not parented) from the view `file` (relative to the content folder) for the ability with this
    /// asset id, whose spawned objects give its reach and width; null when either is missing.
    static LocalAbilityIndicator* Create(engine::World& world, const std::string& file, std::int32_t abilityId);
    /// The indicator view's file of an active graph state (its asset id), relative to the content folder; empty when
    /// the state names none or the file is missing.
    static std::string ViewOfState(std::int32_t stateId);
};

} // namespace client
