#pragma once

#include "platform/kit/bit_stream.h"
#include "platform/kit/physics/body.h"
#include "platform/kit/physics/transform2d.h"
#include "sim/state/asset_ref.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace sim {

class BehaviorTemplate;

#pragma pack(push, 4)
/// The view component: the view asset that the client shows for the entity.
struct View {
    std::int32_t _view = 0;
};
static_assert(sizeof(View) == 4);

enum class Duration_Units : std::int32_t { Seconds = 0, Frames = 1 };

BOOST_DESCRIBE_ENUM(Duration_Units, Seconds, Frames)

/// A countdown as assets set it.
struct DurationTemplate {
    kit::FP duration;
    Duration_Units units{};
};

BOOST_DESCRIBE_STRUCT(DurationTemplate, (), (duration, units))

/// The countdown of a timed behaviour state: 12 bytes.
struct Duration {
    Duration_Units units{};
    kit::FP durationRemaining;

    /// Starts the countdown from the template.
    void Initialize(const DurationTemplate& from) {
        durationRemaining = from.duration;
        units = from.units;
    }
    /// One tick of countdown by `deltaTime` seconds or one frame; false once the time has run out (below 0).
    /// Throws std::logic_error "Unhandled units N" for another unit.
    bool Update(kit::FP deltaTime);
    static void Serialize(Duration* duration, kit::BitStream& stream);
};
static_assert(sizeof(Duration) == 12);

/// The template of a behaviour state entity, so that the destroy callback finds it after the slot is gone.
struct BehaviorComponent {
    AssetRef<BehaviorTemplate> _template;
};
static_assert(sizeof(BehaviorComponent) == 4);
#pragma pack(pop)

/// The bit-stream forms of the components inside entity slots.
void SerializeComponent(kit::BitStream& stream, kit::Transform2D& transform);
void SerializeComponent(kit::BitStream& stream, kit::PhysicsBody2D& body);
void SerializeComponent(kit::BitStream& stream, View& view);
void SerializeComponent(kit::BitStream& stream, Duration& duration);
void SerializeComponent(kit::BitStream& stream, BehaviorComponent& component);

} // namespace sim
