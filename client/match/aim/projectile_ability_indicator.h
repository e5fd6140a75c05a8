#pragma once

#include "client/match/aim/local_ability_indicator.h"
#include "platform/kit/fp.h"

#include <optional>
#include <vector>

namespace sim {
class SpawnObject;
} // namespace sim

namespace client {

class CastAfterAsset;
class DestroyAfterAsset;
class HookAsset;

/// Turns one of three lifetime behaviours of a spawned object, through their client containers, into seconds.
struct DestroyAfterAdapter {
    enum class DestroyType : std::int32_t { DestroyAfter = 0, CastAfter = 1, HookAsset = 2, NoDestroy = 3 };
    DestroyType type = DestroyType::NoDestroy;
    const DestroyAfterAsset* destroyAfter = nullptr;
    const CastAfterAsset* castAfter = nullptr;
    const client::HookAsset* hookAsset = nullptr;

    /// The lifetime of the chosen behaviour; 10000 for `NoDestroy`, 1 for an unknown type or a missing asset.
    [[nodiscard]] kit::FP GetLifetimeInSeconds() const;
    /// The first lifetime behaviour among the spawned object's components that has its container, or none.
    static std::optional<DestroyAfterAdapter> Of(const sim::SpawnObject& spawnObject);
};

/// The preview of an ability that fires an object in a straight line: a line from the hero to a marker at the end
/// of the object's reach (its speed times its lifetime, as the simulation configures them), the marker stopping
/// at the nearest thing the object would hit: a solid wall, an enemy hero the viewer can see, or an object that
/// would stop it.
class ProjectileAbilityIndicator : public LocalAbilityIndicator {
public:
    const sim::SpawnObject* spawnObject = nullptr;
    std::optional<DestroyAfterAdapter> destroyAfter;
    float lerpSpeed = 25;  ///< Metres a second the marker chases its target.
    float lerpMaxDist = 4; ///< Beyond this the marker jumps.
    engine::Handle<engine::Object> aoeIndicator;
    bool hideAoeOnCollision = true;
    float aoeYOffset = 0;
    /// The reach of an ability that spawns nothing (a dash): the hero itself is what travels.
    kit::FP fixedReach = kit::FP::FromInt(6);

    void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) override;
    void UpdateIndicator(sim::Character* hero) override;
    /// Keeps running across the states that share its view.
    bool TransitionTo(sim::Character* hero, std::int32_t state) override;
    /// The object whose flight is previewed, and its lifetime.
    [[nodiscard]] virtual const sim::SpawnObject* GetSpawnObject() const { return spawnObject; }
    [[nodiscard]] virtual std::optional<DestroyAfterAdapter> GetDestroyAfterAdapter() const { return destroyAfter; }

    /// Whether a ray hit stops `caster`'s projectile: solid statics, visible non-friendly heroes, and objects whose
    /// caster-team overrides do not let it through.
    static bool PassesHitFilter(sim::Character* caster, const kit::QueryHit& hit);
    /// The hits of the wide ray that stop `caster`'s projectile, in the rays' order: `visit` gets each until it
    /// answers false, and the second ray is cast only once the first one's hits are used up.
    static void ProjectileRaycast(sim::Character* caster, kit::FPVector2 origin, kit::FPVector2 direction,
                                  kit::FP width, kit::FP maxDistance, std::uint32_t layermask,
                                  const std::function<bool(const kit::QueryHit&)>& visit);
    /// The distance from `origin` to the nearest hit of `ProjectileRaycast`, or none; one pass, nothing stored.
    static std::optional<kit::FP> NearestHit(sim::Character* caster, kit::FPVector2 origin, kit::FPVector2 direction,
                                             kit::FP width, kit::FP maxDistance, std::uint32_t layermask);
    /// The reach and direction the preview shows this frame.
    [[nodiscard]] kit::FP Range(sim::Character* hero) const;
    [[nodiscard]] bool Clipped() const { return clipped_; }

private:
    bool clipped_ = false;
};

/// A projectile preview whose object depends on the state the ability started in: the first mapping of that state
/// is chosen when the preview starts and kept across later states that share the preview.
class TransitionProjectileAbilityIndicator : public ProjectileAbilityIndicator {
public:
    struct StateMapping {
        std::int32_t state = 0; ///< The ability-graph state's asset id.
        const sim::SpawnObject* spawnObject = nullptr;
        std::optional<DestroyAfterAdapter> destroyAfter;
    };

    std::vector<StateMapping> states;
    StateMapping currentMapping;

    void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) override;
    [[nodiscard]] const sim::SpawnObject* GetSpawnObject() const override { return currentMapping.spawnObject; }
    [[nodiscard]] std::optional<DestroyAfterAdapter> GetDestroyAfterAdapter() const override {
        return currentMapping.destroyAfter;
    }
};

} // namespace client
