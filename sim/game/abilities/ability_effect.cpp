/*
 * Casts lists of linked effects and makes sure that no effect can end up casting itself.
 * `Validate` walks the links given by `CastsInTurn`, starting from an empty path; without this
 * check a loop of effects could recurse without end when cast.
 */
#include "sim/game/abilities/ability_effect.h"

#include "sim/game/characters/character.h"
#include "sim/game/world/linked_asset.h"

#include <stdexcept>
#include <unordered_set>

namespace sim {

namespace {

/// Depth-first walk of the effects an effect casts; `path` holds the effects on the way down.
void CheckNoCycle(const AbilityEffectData& effect, const AbilityEffectData& root,
                  std::unordered_set<const AbilityEffectData*>& path) {
    // A failed insert means the effect is already on the way down. The loop need not include the
    // root: root, B, C, B is refused too.
    if (!path.insert(&effect).second)
        throw std::invalid_argument(root.ClassName() + " '" + root.Guid() +
                                    "': the effects it casts lead back to it through " + effect.Guid());
    for (const auto& link : effect.CastsInTurn())
        if (const AbilityEffectData* next = LinkedAsset(link)) CheckNoCycle(*next, root, path);
    // Taking the effect off again allows sharing: if A casts B and C and both cast D, D is met
    // twice but is no cycle.
    path.erase(&effect);
}

} // namespace

void AbilityEffectData::Validate() const {
    std::unordered_set<const AbilityEffectData*> path;
    CheckNoCycle(*this, *this, path);
}

void CastAll(const std::vector<AbilityEffectDataLink>& effects, const Behavior_CasterFields& caster, kit::FP chargeTime,
             kit::FPVector2 castPosition, kit::FPVector2 castDirection, kit::FP castMagnitude) {
    // The position is fixed by the caller for the whole list, even if an effect moves the caster.
    for (const auto& link : effects)
        if (AbilityEffectData* effect = LinkedAsset(link))
            effect->Cast(caster, chargeTime, castPosition, castDirection, castMagnitude);
}

Behavior_CasterFields CasterOf(sim::Character* character) {
    return CharacterOps::Caster(character);
}

} // namespace sim
