/*
 * Turns a control scheme's floating-point wishes into the fixed-point aim that the simulation
 * takes, guided by how the selected ability can be aimed. Aim data is registered by ability GUID,
 * while the hero's slots hold asset ids, so each lookup goes from slot to id to asset to GUID.
 */
#include "client/match/controls/input_state.h"

#include "client/match/controls/ability_aim.h"
#include "client/match/local_player_queries.h"
#include "platform/engine/scene/object.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/state/entities.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace client {
namespace {

const AbilityAim* LocalAbility(int skill) {
    // Input slots run past the ability slots, so a valid input such as slot 4 ends here with no
    // aim data.
    if (skill < 0 || skill >= sim::CharacterFields::AbilitiesSize) return nullptr;
    sim::Character* hero = LocalPlayerQueries::LocalCharacter();
    if (hero == nullptr) return nullptr;
    const std::int32_t ability = hero->Fields.Abilities[skill]._template._id;
    return ability != 0 ? AbilityAim::Of(ability) : nullptr;
}

kit::FPVector2 ToFixed(glm::vec2 v) {
    // NaN and infinity are stopped before the conversion to fixed point.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    return {kit::FP::FromDouble(v.x), kit::FP::FromDouble(v.y)};
}

} // namespace

// Built on first use, so registering works at any point of start-up. Map entries don't move, so
// pointers from `Of` outlast later registrations, and replacing an entry changes the data behind
// them.
std::map<std::string, AbilityAim, std::less<>>& AimTable() {
    static std::map<std::string, AbilityAim, std::less<>> table;
    return table;
}

const AbilityAim* AbilityAim::Of(std::int32_t abilityId) {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const kit::Asset* ability = registry != nullptr ? registry->ById(abilityId) : nullptr;
    if (ability == nullptr) return nullptr;
    const auto found = AimTable().find(ability->Guid());
    return found != AimTable().end() ? &found->second : nullptr;
}

void AbilityAim::Register(std::string_view abilityGuid, AbilityAim aim) {
    AimTable().insert_or_assign(std::string(abilityGuid), aim);
}

std::optional<CastDirectionType> LocalAbilityCastDirection(int skill) {
    const AbilityAim* aim = LocalAbility(skill);
    if (aim == nullptr) return std::nullopt;
    return aim->castDirection;
}

float LocalAbilityTapMagnitude(int skill) {
    const AbilityAim* aim = LocalAbility(skill);
    return aim != nullptr ? aim->defaultTapMagnitude : 0.0f;
}

float SignedAngleDegrees(glm::vec2 from, glm::vec2 to) {
    if (glm::length(from) == 0 || glm::length(to) == 0) return 0;
    // The cross and dot products give the signed angle without unit vectors: from (0, 1) to (1, 0)
    // they are -1 and 0, which gives -90.
    return glm::degrees(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)));
}

kit::FPVector2 InputState::GetFireDirection() const {
    const AbilityAim* aim = LocalAbility(skill);
    if (aim != nullptr && aim->CanBeAimed() && fireDirection_WorldCoordinates)
        return ToFixed(*fireDirection_WorldCoordinates);
    if (glm::length(moveDirection_WorldCoordinates) <= 0.01f) {
        engine::Object* view = LocalPlayerQueries::LocalPlayerViewObject();
        if (view == nullptr) return {};
        const glm::vec3 forward = view->Forward();
        return ToFixed({forward.x, forward.z});
    }
    return ToFixed(moveDirection_WorldCoordinates);
}

kit::FP InputState::GetFireMagnitude() const {
    const AbilityAim* aim = LocalAbility(skill);
    // The finite check comes first because `std::clamp` lets NaN through.
    if (aim == nullptr || !aim->HasDynamicAimLength() || !std::isfinite(fireMagnitude_normalized)) return {};
    return kit::FP::FromDouble(std::clamp(fireMagnitude_normalized, 0.0f, 1.0f));
}

} // namespace client
