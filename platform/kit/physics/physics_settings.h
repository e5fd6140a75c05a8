#pragma once

#include "platform/kit/fp.h"
#include "platform/kit/fp_vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kit {

#pragma pack(push, 4)
/// A vertical placement for bodies that have no 3D transform of their own. 16 bytes.
struct VerticalTransform {
    FP Position;
    FP Height;
};

/// The settings of a 2D physics scene as they lie in a frame's global block: 232 bytes, little-endian, copied
/// and checksummed with the frame. The scene reads them at every step, so a change takes effect at the next one.
///
/// Read by the step: `Gravity` (X and Y), `SolverIterations` and `Substeps` (values below 1 count as 1),
/// `UseAngularVelocity`, `PenetrationAllowance` (overlap left uncorrected), `PenetrationCorrection` (share of the
/// rest pushed apart per step), `MinLinearIntegration` (slower bodies do not move) and `LayerMasks` when the scene
/// is given no layer matrix of its own. The sleep fields and `IsMultithreaded` are carried for the authored
/// configuration: bodies never sleep and the step runs on the caller's thread. Contacts with static colliders are
/// always reported, whatever `RaiseCollisionEventsForStatics` says.
struct PhysicsSettings {
    FPVector3 Gravity;
    std::int32_t SolverIterations = 0;
    std::int32_t Substeps = 0;
    bool UseAngularVelocity = false;
    bool RaiseCollisionEventsForStatics = false;
    bool IsMultithreaded = false;
    std::uint8_t Padding0 = 0;
    FP PenetrationAllowance;
    FP PenetrationCorrection;
    FP MinLinearIntegration;
    bool AllowSleeping = false;
    bool UseIslandsForSleepDetection = false;
    std::uint8_t Padding1[2] = {};
    FP SleepTimeSec;
    FP LinearSleepTolerance;
    FP AngularSleepToleranceInRad;
    /// Bit b of entry a set: layer a may touch layer b (both directions must agree).
    std::int32_t LayerMasks[32] = {};
    VerticalTransform DefaultVerticalTransform;
};
#pragma pack(pop)

static_assert(sizeof(VerticalTransform) == 16);
static_assert(sizeof(PhysicsSettings) == 232);
static_assert(offsetof(PhysicsSettings, SolverIterations) == 24);
static_assert(offsetof(PhysicsSettings, Substeps) == 28);
static_assert(offsetof(PhysicsSettings, UseAngularVelocity) == 32);
static_assert(offsetof(PhysicsSettings, RaiseCollisionEventsForStatics) == 33);
static_assert(offsetof(PhysicsSettings, IsMultithreaded) == 34);
static_assert(offsetof(PhysicsSettings, PenetrationAllowance) == 36);
static_assert(offsetof(PhysicsSettings, PenetrationCorrection) == 44);
static_assert(offsetof(PhysicsSettings, MinLinearIntegration) == 52);
static_assert(offsetof(PhysicsSettings, AllowSleeping) == 60);
static_assert(offsetof(PhysicsSettings, UseIslandsForSleepDetection) == 61);
static_assert(offsetof(PhysicsSettings, SleepTimeSec) == 64);
static_assert(offsetof(PhysicsSettings, LinearSleepTolerance) == 72);
static_assert(offsetof(PhysicsSettings, AngularSleepToleranceInRad) == 80);
static_assert(offsetof(PhysicsSettings, LayerMasks) == 88);
static_assert(offsetof(PhysicsSettings, DefaultVerticalTransform) == 216);

/// Which of the 32 collision layers touch each other: bit b of `Masks[a]`. Two layers touch only when both
/// entries agree, so a one-sided entry never makes the result depend on the order of a pair.
struct CollisionLayerMatrix {
    std::array<std::uint32_t, 32> Masks{};

    /// Every layer touches every layer.
    [[nodiscard]] static constexpr CollisionLayerMatrix AllTouching() {
        CollisionLayerMatrix matrix;
        matrix.Masks.fill(0xFFFFFFFFu);
        return matrix;
    }
    /// Layers are taken modulo 32.
    [[nodiscard]] constexpr bool Touch(std::int32_t a, std::int32_t b) const {
        const auto la = static_cast<std::uint32_t>(a) & 31u;
        const auto lb = static_cast<std::uint32_t>(b) & 31u;
        return ((Masks[la] >> lb) & 1u) != 0 && ((Masks[lb] >> la) & 1u) != 0;
    }
    /// Sets or clears both directions of a pair of layers.
    constexpr void Set(std::int32_t a, std::int32_t b, bool touch) {
        const auto la = static_cast<std::uint32_t>(a) & 31u;
        const auto lb = static_cast<std::uint32_t>(b) & 31u;
        Masks[la] = touch ? Masks[la] | (1u << lb) : Masks[la] & ~(1u << lb);
        Masks[lb] = touch ? Masks[lb] | (1u << la) : Masks[lb] & ~(1u << la);
    }
};

/// The settings a new scene asset starts with: no gravity, 4 solver iterations, 1 substep, angular velocity on,
/// an allowance of 0.01 and a correction of 0.5.
[[nodiscard]] constexpr PhysicsSettings DefaultPhysicsSettings() {
    PhysicsSettings settings;
    settings.SolverIterations = 4;
    settings.Substeps = 1;
    settings.UseAngularVelocity = true;
    settings.PenetrationAllowance = FP::FromRaw(655);
    settings.PenetrationCorrection = FP::Half;
    settings.SleepTimeSec = FP::Half;
    settings.LinearSleepTolerance = FP::FromRaw(1310);
    settings.AngularSleepToleranceInRad = FP::FromRaw(2286);
    return settings;
}

} // namespace kit
