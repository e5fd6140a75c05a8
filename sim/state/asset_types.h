#pragma once

#include "sim/state/asset_ref.h"

/// The asset types of the simulation and their reference and link families. Each type derives from the kit's
/// asset base; the layers that own them define them.
namespace sim {

class AbilityData;
class AbilityEffectData;
class AbilityGraphState;
class AbilityGraphTransition;
class BehaviorTemplate;
class CharacterData;
class CharacterInput;
class CollectibleData;
class ExtraConstants;
class GameRulesData;
class MapExtraData;
class MindData;
class SimulationConfig;
class SingleplayerObjectiveTemplate;
class StaticColliderBakedData;
class TeamData;
class VariableTemplate;

// clang-format off
#define SIM_ASSET_REFERENCES(X) \
    X(AbilityData) \
    X(AbilityEffectData) \
    X(AbilityGraphState) \
    X(BehaviorTemplate) \
    X(CharacterData) \
    X(CharacterInput) \
    X(CollectibleData) \
    X(GameRulesData) \
    X(MindData) \
    X(SingleplayerObjectiveTemplate) \
    X(TeamData) \
    X(VariableTemplate)
#define SIM_ASSET_LINKS(X) \
    SIM_ASSET_REFERENCES(X) \
    X(AbilityGraphTransition) \
    X(ExtraConstants) \
    X(MapExtraData) \
    X(SimulationConfig) \
    X(StaticColliderBakedData)
// clang-format on

#define SIM_ASSET_REF_ALIAS(X) using AssetRef##X = AssetRef<X>;
SIM_ASSET_REFERENCES(SIM_ASSET_REF_ALIAS)
#undef SIM_ASSET_REF_ALIAS
#define SIM_ASSET_LINK_ALIAS(X) using X##Link = Link<X>;
SIM_ASSET_LINKS(SIM_ASSET_LINK_ALIAS)
#undef SIM_ASSET_LINK_ALIAS

} // namespace sim
