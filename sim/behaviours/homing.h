#pragma once

#include "sim/behaviours/framework/behavior_binding.h"

#include <boost/describe.hpp>

/// Behaviours that steer or place a dynamic object, most often a spawned ability object, relative to the world or
/// to the hero who cast it: a homing projectile, a child glued to its caster, an object that keeps its place
/// relative to the caster, and one held on the point where it was handed over.
namespace sim {

struct Character;

/// Every tick turns the velocity toward the nearest living enemy hero, by at most a fixed angular speed, keeping
/// the speed. There is no range, sight or visibility limit.
class HeatSeek : public HeatSeekBase {
public:
    using HeatSeekBase::HeatSeekBase;
    SIM_TYPED_HOOKS(HeatSeekBase)

    /// The largest turn of the velocity per second, in degrees.
    kit::FP maxTurnSpeedDegrees = kit::FP(180);

    /// The angle wrapped into [-pi, pi] by whole turns.
    [[nodiscard]] static kit::FP ClampRadians(kit::FP x);
    /// v turned counter-clockwise by `angle` radians.
    [[nodiscard]] static kit::FPVector2 Rotate(kit::FPVector2 v, kit::FP angle);
    /// The nearest live hero (health above 0) that is not friendly to `alignment`, in the frame being simulated;
    /// on equal distances the lower slot wins. Null when there is none.
    [[nodiscard]] static Character* NearestEnemy(kit::FPVector2 position, const Alignment& alignment);

protected:
    void Update(Behavior* slot, Behavior_HeatSeek* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(HeatSeek, (), (maxTurnSpeedDegrees))

/// Glues the parent to its caster at a fixed displacement in the caster's turned frame, optionally copying its
/// rotation; destroys the parent once the caster is gone or dead.
class MakeChild : public MakeChildBase {
public:
    using MakeChildBase::MakeChildBase;
    SIM_TYPED_HOOKS(MakeChildBase)

    bool inheritRotation = true;
    /// Offset of the parent from the caster, in the caster's rotated frame.
    kit::FPVector2 displacement;

protected:
    void Update(Behavior* slot, Behavior_MakeChild* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(MakeChild, (), (inheritRotation, displacement))

/// Records where the parent stood relative to its caster at the hand-over and keeps it there as the caster moves,
/// optionally revolving around the caster and turning with it. A vanished caster leaves the parent where it is.
class SetTransformFromCaster : public SetTransformFromCasterBase {
public:
    /// Each mode does what the ones before it do, and more.
    enum class Mode : std::int32_t { MoveWithCaster = 0, MoveAndRevolveAroundCaster = 1, MoveAndRotateWithCaster = 2 };

    using SetTransformFromCasterBase::SetTransformFromCasterBase;
    SIM_TYPED_HOOKS(SetTransformFromCasterBase)

    Mode mode = Mode::MoveAndRotateWithCaster;

protected:
    /// Captures the offsets from the handed-over caster; a hand-over without a live caster with a transform
    /// captures nothing.
    void InitializeCaster(Behavior* slot, Behavior_SetTransformFromCaster* state, Object parent,
                          Behavior_CasterFields caster, kit::FP chargeTime) override;
    void Update(Behavior* slot, Behavior_SetTransformFromCaster* state, Object parent) override;
};

BOOST_DESCRIBE_ENUM(SetTransformFromCaster::Mode, MoveWithCaster, MoveAndRevolveAroundCaster, MoveAndRotateWithCaster)
BOOST_DESCRIBE_STRUCT(SetTransformFromCaster, (), (mode))

/// Records the parent's position at the caster hand-over and puts the parent back there on every update; the
/// velocity is left alone.
class SavePosition : public SavePositionBase {
public:
    using SavePositionBase::SavePositionBase;
    SIM_TYPED_HOOKS(SavePositionBase)

protected:
    void InitializeCaster(Behavior* slot, Behavior_SavePosition* state, Object parent, Behavior_CasterFields caster,
                          kit::FP chargeTime) override;
    void Update(Behavior* slot, Behavior_SavePosition* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(SavePosition, (), ())

} // namespace sim
