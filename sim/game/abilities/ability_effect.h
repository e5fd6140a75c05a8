#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/fp_vector2.h"
#include "sim/state/asset_types.h"
#include "sim/state/kind_fields.h"

#include <boost/describe.hpp>

#include <vector>

namespace sim {

/// A one-shot action cast at a moment: on entering or leaving an ability node, on a transition, on a hit, or when
/// a behaviour fires. Effects change the frame directly and return nothing.
class AbilityEffectData : public kit::Asset {
public:
    using kit::Asset::Asset;

    /// Runs the effect for the caster record; `chargeTime` in seconds, `castMagnitude` in 0..1.
    virtual void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                      kit::FPVector2 castDirection, kit::FP castMagnitude) = 0;
    /// The effects this one may cast in turn; walked by the load-time cycle check.
    [[nodiscard]] virtual std::vector<AbilityEffectDataLink> CastsInTurn() const { return {}; }
    /// Refuses an effect that would cast itself again, directly or through others: throws std::invalid_argument
    /// naming the asset and the field.
    void Validate() const;
};

BOOST_DESCRIBE_STRUCT(AbilityEffectData, (), ())

/// Casts each linked effect in order with the same arguments; links that name no effect are skipped.
void CastAll(const std::vector<AbilityEffectDataLink>& effects, const Behavior_CasterFields& caster, kit::FP chargeTime,
             kit::FPVector2 castPosition, kit::FPVector2 castDirection, kit::FP castMagnitude);

/// The caster record of a character: itself, its mind and that mind's side (none for a vanished mind).
[[nodiscard]] Behavior_CasterFields CasterOf(sim::Character* character);

} // namespace sim
