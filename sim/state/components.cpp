/*
 * Advances the countdown of timed states and passes components through a bit stream field by
 * field. The order of the calls is the stream's layout, so moving, adding or dropping one changes
 * the format for whoever reads it.
 */
#include "sim/state/components.h"

#include <stdexcept>
#include <string>

namespace sim {

bool Duration::Update(kit::FP deltaTime) {
    switch (units) {
    case Duration_Units::Seconds:
        durationRemaining -= deltaTime;
        break;
    case Duration_Units::Frames:
        // Here a tick counts as one whole frame and `deltaTime` is ignored.
        durationRemaining -= kit::FP::One;
        break;
    default:
        throw std::logic_error("Unhandled units " + std::to_string(static_cast<std::int32_t>(units)));
    }
    // Exactly zero still counts as running: with 2 frames set, the calls leave 1, 0 and -1, and
    // only the third returns false.
    return durationRemaining >= kit::FP::Zero;
}

// The enum goes through a local integer and is assigned back, so one function serves both a stream
// that reads the value and one that fills it in.
void Duration::Serialize(Duration* duration, kit::BitStream& stream) {
    auto units = static_cast<std::int32_t>(duration->units);
    stream.Serialize(units);
    duration->units = static_cast<Duration_Units>(units);
    stream.Serialize(duration->durationRemaining);
}

void SerializeComponent(kit::BitStream& stream, kit::Transform2D& transform) {
    stream.Serialize(transform.Position);
    stream.Serialize(transform.Rotation);
}

void SerializeComponent(kit::BitStream& stream, kit::PhysicsBody2D& body) {
    stream.Serialize(body.Flags);
    stream.Serialize(body.Layer);
    auto shape = static_cast<std::int32_t>(body.Shape);
    stream.Serialize(shape);
    body.Shape = static_cast<kit::ShapeType>(shape);
    stream.Serialize(body.PolygonAsset);
    stream.Serialize(body.Radius);
    stream.Serialize(body.Extents);
    stream.Serialize(body.ShapeOffset);
    stream.Serialize(body.Mass);
    stream.Serialize(body.Velocity);
    stream.Serialize(body.AngularVelocity);
    stream.Serialize(body.Force);
    stream.Serialize(body.LinearDrag);
    stream.Serialize(body.AngularDrag);
    stream.Serialize(body.Restitution);
    stream.Serialize(body.Friction);
    stream.Serialize(body.Reserved);
}

void SerializeComponent(kit::BitStream& stream, View& view) {
    stream.Serialize(view._view);
}

void SerializeComponent(kit::BitStream& stream, Duration& duration) {
    Duration::Serialize(&duration, stream);
}

void SerializeComponent(kit::BitStream& stream, BehaviorComponent& component) {
    stream.Serialize(component._template._id);
}

} // namespace sim
