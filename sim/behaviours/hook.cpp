#include "sim/state/kind_fields.h"

namespace sim {

void Behavior_HookFields::Serialize(Behavior_HookFields* value, kit::BitStream& stream) {
    stream.Serialize(value->isHooked);
    auto direction = static_cast<std::int32_t>(value->direction);
    stream.Serialize(direction);
    value->direction = static_cast<Hook_Direction>(direction);
    stream.Serialize(value->timeInFlight);
    stream.Serialize(value->timeHooked);
    EntityRefCharacter::Serialize(&value->holder, stream);
    Object::Serialize(&value->hooked, stream);
}

} // namespace sim
