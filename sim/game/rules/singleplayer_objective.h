#pragma once

#include "platform/kit/fp.h"
#include "sim/state/asset_ref.h"
#include "sim/state/field_list.h"

#include <boost/describe/class.hpp>

/// The per-match progress of a scenario's objectives and failure conditions, kept in entities of the frame.
namespace sim {

class SingleplayerObjectiveTemplate;

#pragma pack(push, 4)
struct SingleplayerObjective_State_TimeElapses {
    kit::FP Elapsed;
};
BOOST_DESCRIBE_STRUCT(SingleplayerObjective_State_TimeElapses, (), (Elapsed))
union SingleplayerObjective_State {
    SingleplayerObjective_State_TimeElapses TimeElapses;
    constexpr SingleplayerObjective_State() : TimeElapses{} {}
};
BOOST_DESCRIBE_STRUCT(SingleplayerObjective_State, (), (TimeElapses))
struct SingleplayerObjective {
    AssetRef<SingleplayerObjectiveTemplate> _Template;
    SingleplayerObjective_State State;
};
BOOST_DESCRIBE_STRUCT(SingleplayerObjective, (), (_Template, State))
/// The fields of both objective kinds: the template reference, then the elapsed time.
struct SingleplayerObjectiveEntityFields {
    SingleplayerObjective Data;
};
BOOST_DESCRIBE_STRUCT(SingleplayerObjectiveEntityFields, (), (Data))
#pragma pack(pop)
static_assert(sizeof(SingleplayerObjectiveEntityFields) == 12);
using SingleplayerFailureConditionEntityFields = SingleplayerObjectiveEntityFields;

} // namespace sim
