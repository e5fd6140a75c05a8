#pragma once

#include "platform/kit/bit_stream.h"
#include "platform/kit/fp.h"
#include "sim/state/asset_ref.h"

/// The per-match progress of a scenario's objectives and failure conditions, kept in entities of the frame.
namespace sim {

class SingleplayerObjectiveTemplate;

#pragma pack(push, 4)
struct SingleplayerObjective_State_TimeElapses {
    kit::FP Elapsed;
};
union SingleplayerObjective_State {
    SingleplayerObjective_State_TimeElapses TimeElapses;
    constexpr SingleplayerObjective_State() : TimeElapses{} {}
};
struct SingleplayerObjective {
    AssetRef<SingleplayerObjectiveTemplate> _Template;
    SingleplayerObjective_State State;
};
/// The fields of both objective kinds: the template reference, then the elapsed time.
struct SingleplayerObjectiveEntityFields {
    SingleplayerObjective Data;
    static void Serialize(SingleplayerObjectiveEntityFields* value, kit::BitStream& stream) {
        stream.Serialize(value->Data._Template._id);
        stream.Serialize(value->Data.State.TimeElapses.Elapsed);
    }
};
#pragma pack(pop)
static_assert(sizeof(SingleplayerObjectiveEntityFields) == 12);
using SingleplayerFailureConditionEntityFields = SingleplayerObjectiveEntityFields;

} // namespace sim
