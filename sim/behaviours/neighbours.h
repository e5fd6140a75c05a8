#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/fp_vector2.h"
#include "sim/state/alignment.h"
#include "sim/state/asset_types.h"
#include "sim/state/entities.h"
#include "sim/state/input.h"
#include "sim/state/kind_fields.h"

#include <vector>

/// What the behaviour families use of the characters, abilities and rules layers, in the form those layers give
/// it. Provided by the characters and rules lanes; these stand-ins keep the families building until they land.
namespace sim {

class Frame;

/// An ability effect: something an ability or a behaviour casts. Provided by characters.
class AbilityEffectData : public kit::Asset {
public:
    using kit::Asset::Asset;
    /// Runs the effect for the caster from the position along the direction.
    virtual void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                      kit::FPVector2 castDirection, kit::FP castMagnitude) = 0;
};

/// The spawn effect. Provided by characters.
class SpawnObject : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    /// Creates the active object and hands it the caster; throws when no active-object slot is free.
    virtual ActiveObject* Spawn(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                                kit::FPVector2 castDirection, kit::FP castMagnitude) = 0;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override {
        Spawn(caster, chargeTime, castPosition, castDirection, castMagnitude);
    }
};

/// An ability's asset. Provided by characters.
class AbilityData : public kit::Asset {
public:
    using kit::Asset::Asset;
};

/// The asset behind a character's input slot. Provided by characters.
class CharacterInput : public kit::Asset {
public:
    using kit::Asset::Asset;
};
class AbilityInput : public CharacterInput {
public:
    using CharacterInput::CharacterInput;
};
class PlantBomb : public CharacterInput {
public:
    using CharacterInput::CharacterInput;
};
class DefuseBomb : public CharacterInput {
public:
    using CharacterInput::CharacterInput;
};

/// The per-map simulation data that the map baker writes. Provided by rules.
class MapExtraData : public kit::Asset {
public:
    struct Teleporter {
        std::int32_t staticColliderIdx = 0;
        kit::FPVector2 destination;
    };
    using kit::Asset::Asset;
    std::vector<Teleporter> teleporters;
    std::vector<std::int32_t> staticDataIdxs;
};

/// A mode's asset. Provided by rules.
class GameRulesData : public kit::Asset {
public:
    using kit::Asset::Asset;
    /// Whether the two sides are friends under this mode.
    [[nodiscard]] virtual bool IsFriendly(const Alignment& p1, const Alignment& p2) const = 0;
};

/// The last-team-standing mode: sides are friends when they hold the same team. Provided by rules.
class LastTeamStanding : public GameRulesData {
public:
    using GameRulesData::GameRulesData;
    std::vector<TeamDataLink> teams;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override {
        return p1.hasValue && p2.hasValue && p1.state.lastTeamStanding.TeamIdx == p2.state.lastTeamStanding.TeamIdx;
    }
};

/// A variable named by an asset that holds a mind. Provided by characters.
class MindVariableTemplate : public kit::Asset {
public:
    using kit::Asset::Asset;
    virtual void Create() = 0;
    virtual void Delete() = 0;
    virtual void Set(EntityRefMind value) = 0;
};
class BombDefusal : public GameRulesData {
public:
    struct Team {
        enum class Side : std::int32_t { Attacking = 0, Defending = 1 };
        Side side = Side::Attacking;
        TeamDataLink link;
    };
    using GameRulesData::GameRulesData;
    std::vector<Team> teams;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override {
        return p1.hasValue && p2.hasValue && p1.state.bombDefusal.TeamIdx == p2.state.bombDefusal.TeamIdx;
    }
};

/// The mind's side: the last member of its fields. Provided by rules.
[[nodiscard]] Alignment MindAlignment(const Mind* mind);
/// The mind's input of this tick. Provided by rules.
[[nodiscard]] InputStruct MindGetInput(Mind* mind);
/// The character's input after its input locks. Provided by characters.
[[nodiscard]] InputStruct CharacterGetInput(Character* character, const InputStruct& raw);
/// The first inactive input slot, given the template, or null with "Ran out of spaces for character inputs".
/// Provided by characters.
Character_Input* CharacterAddInput(Character* character, CharacterInput* input);
/// Changes a resource pool by `delta`, kept within its bounds. Provided by the resources family.
void ChangeFPResource(Behavior_FPResource* pool, const Object& parent, kit::FP delta);
/// The map's simulation data in the frame being simulated, or null.
[[nodiscard]] MapExtraData* CurrentMapExtraData();
/// The match's game-wide constants, or null.
[[nodiscard]] ExtraConstants* CurrentExtraConstants();
/// The running mode's asset, or null.
[[nodiscard]] GameRulesData* CurrentGameRules();

} // namespace sim
