/*
 * Scatters casts of one effect over random points around the cast position, with the count taken
 * from the caster's powerup stack or from match time and lives lost. Both effects share
 * CastManyAround, which asks RandomAttainablePoint for each point. The points come from the game's
 * shared generator, so the number and order of draws affect later draws in the simulation.
 */
#include "sim/game/abilities/drop_effects.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/game/characters/effect_hooks.h"
#include "sim/game/characters/mind_access.h"
#include "sim/game/world/linked_asset.h"
#include "sim/game/world/variables.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <algorithm>

namespace sim {

std::int32_t DropPowerupStack::Portion::OfTotal(std::int32_t total) const {
    // The limits apply in turn, so max wins over min. For a total of 10 and ratio 0.25, 2.5 is cut
    // to 2; min 3 raises it to 3. Min can also exceed the total.
    std::int32_t v = (kit::FP(total) * ratio).AsInt();
    v = std::max(v, min);
    if (max > 0) v = std::min(v, max);
    return v;
}

void DropPowerupStack::Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                            kit::FPVector2 castDirection, kit::FP castMagnitude) {
    Frame& f = *Frame::Current;
    Entity* e = f.GetEntity(caster.character);
    if (e == nullptr || !Entity::SupportsDynamicBehaviors(e) || !powerup.Guid) return;
    Behavior* stackSlot = Entity::GetComponent(e, *powerup.Guid);
    auto* stack = stackSlot != nullptr ? CastTo<Behavior_PowerupStack>(f.GetEntity(stackSlot->state)) : nullptr;
    if (stack == nullptr) return;
    CastManyAround(caster, chargeTime, castPosition, dropRadius, castDirection, castMagnitude, theseObjectsBlock,
                   LinkedAsset(spawnPowerup), dropConfig.OfTotal(stack->Fields.stackSize));
    // Kept and dropped shares are worked out separately and need not add up: for 10, a drop ratio
    // of 0.5 and a keep ratio of 0.25 without limits give 5 and 2. The drop count has to be read
    // before this write.
    stack->Fields.stackSize = keepConfig.OfTotal(stack->Fields.stackSize);
    for (Behavior* slot : Components(e, *powerup.Guid)) slot->Destroy(true);
}

void DropPowerupStack::CastManyAround(const Behavior_CasterFields& caster, kit::FP chargeTime,
                                      kit::FPVector2 castPosition, kit::FP radius, kit::FPVector2 castDirection,
                                      kit::FP castMagnitude, LayerSelector layers, AbilityEffectData* effect,
                                      std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        // Drawn even without an effect, so the generator advances the same whether or not the link
        // resolves.
        const kit::FPVector2 point = RandomAttainablePoint(castPosition, radius, layers);
        if (effect != nullptr) effect->Cast(caster, chargeTime, point, castDirection, castMagnitude);
    }
}

bool DropPowerupStack::Blocked(kit::FPVector2 start, kit::FPVector2 end, LayerSelector layers) {
    kit::PhysicsScene2D* scene = Frame::Current->Scene();
    if (scene == nullptr) return false;
    // Triggers (brushes, sites, pick-ups) stand on the same layers as walls but never stop a drop.
    const kit::HitList hits = scene->LineCastAll(start, end, static_cast<std::uint32_t>(layers.Mask()));
    return std::ranges::any_of(hits, [](const kit::QueryHit& hit) { return !hit.Collider.IsTrigger; });
}

kit::FPVector2 DropPowerupStack::RandomAttainablePoint(kit::FPVector2 start, kit::FP radius, LayerSelector layers) {
    Frame& f = *Frame::Current;
    Rand& rand = f.Global()->Rand;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        const kit::FP r = kit::FPMath::Sqrt(rand.LowFidelityBetween(kit::FP::Zero, kit::FP::One));
        const kit::FP angle = rand.LowFidelityBetween(kit::FP::Zero, kit::FP::PiTimes2);
        const kit::FPVector2 candidate = start + kit::FPMath::Rotate(kit::FPVector2::Up, angle) * (radius * r);
        if (!Blocked(start, candidate, layers)) return candidate;
    }
    // Written without building texts of its own: a drop against a wall happens in ordinary play, in warm ticks.
    kit::Log::Warn("Ran out of guesses for {0}=({1}, {2})", "startPoint", start.X, start.Y);
    return start;
}

void LMSCastWithKillerCatchup::Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                                    kit::FPVector2 castDirection, kit::FP castMagnitude) {
    Frame& f = *Frame::Current;
    auto* variable = dynamic_cast<MindVariableTemplate*>(LinkedAsset(killerVariable));
    Mind* killer = variable != nullptr ? f.GetMind(variable->Get()) : nullptr;
    const std::optional<std::int32_t> lives = MindAccess::LivesPerPlayer();
    // With 3 lives per player and 1 remaining this is 2; the default stands in when the killer or
    // the life count is unknown.
    const std::int32_t lost =
        killer != nullptr && lives ? *lives - MindAccess::LivesRemaining(killer) : defaultStocksLost;
    const kit::FP t = kit::FP(static_cast<std::int32_t>(f.Number)) * f.DeltaTime();
    // The curves are added before the fraction is cut: 0.6 and 0.6 give 1, not 0.
    const std::int32_t k = (scaleWithTime.evaluate(t) + scaleWithStocksLost.evaluate(kit::FP(lost))).AsInt();
    DropPowerupStack::CastManyAround(caster, chargeTime, castPosition, dropRadius, castDirection, castMagnitude,
                                     theseObjectsBlock, LinkedAsset(cast), k);
}

} // namespace sim
