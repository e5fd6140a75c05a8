/*
 * Holds the physics and navigation settings of a session as an asset. The two nested structs are
 * plain data whose defaults stand beside their fields, and the asset refers to each by shared
 * pointer. The Boost descriptions at the end let code visit the fields by name.
 */
#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/fp.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The simulation settings asset: the physics tuning that every frame copies into its globals.
class SimulationConfig : public kit::Asset {
public:
    struct SimulationConfigPhysics {
        kit::FP Gravity[3];
        std::int32_t SolverIterations = 4;
        std::int32_t Substeps = 1;
        bool UseAngularVelocity = true;
        bool RaiseCollisionEventsForStatics = false;
        bool IsMultithreaded = false;
        // FromRaw takes the fixed-point number's stored integer, so 655 is not a length of 655
        // units.
        kit::FP PenetrationAllowance = kit::FP::FromRaw(655);
        kit::FP PenetrationCorrection = kit::FP::Half;
        kit::FP MinLinearIntegration;
        bool AllowSleeping = false;
        bool UseIslandsForSleepDetection = false;
        kit::FP SleepTimeSec = kit::FP::Half;
        kit::FP LinearSleepTolerance = kit::FP::FromRaw(1310);
        kit::FP AngularSleepToleranceInRad = kit::FP::FromRaw(2286);
        // Being optional, an absent name can be told from an empty one.
        std::optional<std::string> DefaultPhysicsMaterial;
        /// Layer names and one mask per layer, for the process-wide collision-layer table.
        std::vector<std::string> Layers;
        // Entry i belongs to layer name i. An entry has 32 bits, which leaves room for at most 32
        // layers.
        std::vector<std::int32_t> LayerMatrix;
    };
    struct SimulationConfigNavMeshAgent {
        std::int32_t ProximityFactor = 8;
        std::int32_t UpdateInterval = 1;
        std::optional<std::string> DefaultNavMeshAgent;
    };

    using kit::Asset::Asset;

    /// Supplied by the authored asset; a default set when absent.
    std::shared_ptr<SimulationConfigPhysics> Physics;
    // Like `Physics`, null after construction: the struct's defaults exist only once something
    // creates it.
    std::shared_ptr<SimulationConfigNavMeshAgent> NavMeshAgent;
    bool AutoLoadSceneFromMap = true;
};

// A new field must be added to its list too; one left out compiles but stays invisible to code
// that goes by the descriptions.
BOOST_DESCRIBE_STRUCT(SimulationConfig::SimulationConfigNavMeshAgent, (),
                      (ProximityFactor, UpdateInterval, DefaultNavMeshAgent))
BOOST_DESCRIBE_STRUCT(SimulationConfig::SimulationConfigPhysics, (),
                      (Gravity, SolverIterations, Substeps, UseAngularVelocity, RaiseCollisionEventsForStatics,
                       IsMultithreaded, PenetrationAllowance, PenetrationCorrection, MinLinearIntegration,
                       AllowSleeping, UseIslandsForSleepDetection, SleepTimeSec, LinearSleepTolerance,
                       AngularSleepToleranceInRad, DefaultPhysicsMaterial, Layers, LayerMatrix))
BOOST_DESCRIBE_STRUCT(SimulationConfig, (), (Physics, NavMeshAgent, AutoLoadSceneFromMap))

} // namespace sim
