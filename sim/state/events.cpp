#include "sim/state/events.h"

#include "sim/state/frame.h"

namespace sim {
namespace {

std::int32_t HashBytes(const void* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    return static_cast<std::int32_t>(h);
}

} // namespace

std::int32_t EventFieldHash(const Character& record) {
    return HashBytes(&record, sizeof record);
}

std::int32_t EventFieldHash(const ResurrectionPoint& record) {
    return HashBytes(&record, sizeof record);
}

void FrameEvents::ReservePools() {
#define SIM_RESERVE_PAYLOAD_EVENT(Kind, id, synced, seed, base, payload)                                               \
    kit::EventPool<Event##Kind>::Reserve(PooledPerClass);
    SIM_PAYLOAD_EVENTS(SIM_RESERVE_PAYLOAD_EVENT)
#undef SIM_RESERVE_PAYLOAD_EVENT
#define SIM_RESERVE_EMPTY_EVENT(Kind, id, synced, seed) kit::EventPool<Event##Kind>::Reserve(PooledPerClass);
    SIM_EMPTY_EVENTS(SIM_RESERVE_EMPTY_EVENT)
#undef SIM_RESERVE_EMPTY_EVENT
}

void FrameEvents::Push(kit::EventBase* event) {
    _f.AddEvent(event);
}

} // namespace sim
