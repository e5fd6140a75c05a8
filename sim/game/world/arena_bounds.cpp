/*
 * Works out the playable box of a map and holds heroes and active objects inside it. GroundOf
 * first boxes in the places the map uses, then looks for walls that lie wholly outside that box
 * and span it, and keeps the nearest face per side. KeepOnGround derives this box anew on each
 * call and applies Hold to both position and velocity, so nothing is cached between calls.
 */
#include "sim/game/world/arena_bounds.h"

#include "platform/kit/assets/map.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/frame.h"

#include <initializer_list>

namespace sim {

namespace {

// Returning a reference lets the per-axis loops write X and Y with the same code.
kit::FP& Axis(kit::FPVector2& v, int axis) {
    return axis == 0 ? v.X : v.Y;
}

kit::FP Axis(const kit::FPVector2& v, int axis) {
    return axis == 0 ? v.X : v.Y;
}

/// Clamps the centre into the ground on every closed side, and takes away the speed that points further out.
void Hold(const ArenaGround& ground, kit::FPVector2& position, kit::FPVector2& velocity) {
    for (int axis = 0; axis < 2; ++axis) {
        kit::FP& p = Axis(position, axis);
        kit::FP& v = Axis(velocity, axis);
        // The closed flag must be tested first: on an open side the bound was never set from a
        // wall and means nothing.
        if (ground.closedBelow[axis] && p < Axis(ground.min, axis)) {
            p = Axis(ground.min, axis);
            // Only the outward part of the velocity goes; movement along the wall or back inside
            // is kept.
            if (v < kit::FP::Zero) v = kit::FP::Zero;
        }
        if (ground.closedAbove[axis] && p > Axis(ground.max, axis)) {
            p = Axis(ground.max, axis);
            if (v > kit::FP::Zero) v = kit::FP::Zero;
        }
    }
}

} // namespace

std::optional<ArenaGround> GroundOf(const kit::Map& map, const MapExtraData& data) {
    // The box around those places, gathered without a list: a tick allocates nothing.
    bool any = false;
    kit::FPVector2 low;
    kit::FPVector2 high;
    const auto take = [&](const kit::FPVector2& p) {
        for (int axis = 0; axis < 2; ++axis) {
            // The first place seeds both corners, so the initial contents of low and high never
            // enter the box.
            Axis(low, axis) = any ? kit::FPMath::Min(Axis(low, axis), Axis(p, axis)) : Axis(p, axis);
            Axis(high, axis) = any ? kit::FPMath::Max(Axis(high, axis), Axis(p, axis)) : Axis(p, axis);
        }
        any = true;
    };
    for (const auto& waypoint : data.waypoints) take(waypoint.position);
    for (const auto& spawn : data.deathmatchData.spawnPoints) take(spawn);
    for (const auto* teams : {&data.teamDeathmatchData, &data.lastTeamStandingData, &data.bombDefusalData})
        for (const auto& team : teams->spawnPoints)
            for (const auto& spawn : team.data) take(spawn);
    // The singleplayer spawn point counts only when the map lists bots.
    if (!data.singleplayerData.bots.empty()) {
        take(data.singleplayerData.spawnPoint);
        for (const auto& bot : data.singleplayerData.bots) take(bot.position);
    }
    if (!any) return std::nullopt;

    ArenaGround ground;
    for (const auto& s : map.StaticColliders) {
        const kit::StaticCollider2D& c = s.Collider;
        // Only plain walls: a collider with a behaviour of its own (a gate, a door) is furniture.
        if (!s.AssetGuid.empty() || c.IsTrigger || c.Layer != 0 || c.Shape.Type != kit::ShapeType::Box ||
            c.Rotation.RawValue != 0)
            continue;
        // Extents are half sizes, and the filter above admits only unrotated boxes, so these two
        // corners describe the wall exactly.
        const kit::FPVector2 lo = c.Position - c.Shape.Extents;
        const kit::FPVector2 hi = c.Position + c.Shape.Extents;
        for (int axis = 0; axis < 2; ++axis) {
            const int other = 1 - axis;
            // A wall closes an axis only if it covers the whole box on the other one. With places
            // spanning x 0 to 10 and y 0 to 4, a wall from (12, -1) to (13, 5) covers y and sets
            // max.X to 12. For the y axis it fails, since 12 > 0. A further wall starting at x 11
            // would replace the 12, one at 15 would not.
            if (Axis(lo, other) > Axis(low, other) || Axis(hi, other) < Axis(high, other)) continue;
            if (Axis(lo, axis) >= Axis(high, axis) &&
                (!ground.closedAbove[axis] || Axis(lo, axis) < Axis(ground.max, axis))) {
                Axis(ground.max, axis) = Axis(lo, axis);
                ground.closedAbove[axis] = true;
            }
            if (Axis(hi, axis) <= Axis(low, axis) &&
                (!ground.closedBelow[axis] || Axis(hi, axis) > Axis(ground.min, axis))) {
                Axis(ground.min, axis) = Axis(hi, axis);
                ground.closedBelow[axis] = true;
            }
        }
    }
    return ground;
}

void KeepOnGround() {
    // Needs a current frame; the pointer is dereferenced without a test.
    Frame& f = *Frame::Current;
    const kit::Map* map = f.Map();
    const MapExtraData* data = f.MapExtraData();
    if (map == nullptr || data == nullptr) return;
    const std::optional<ArenaGround> ground = GroundOf(*map, *data);
    if (!ground) return;
    auto heroes = f.GetAll<sim::Character>();
    while (heroes.Next()) Hold(*ground, heroes.Current->Transform2D.Position, heroes.Current->DynamicBody.Velocity);
    auto things = f.GetAll<ActiveObject>();
    while (things.Next()) Hold(*ground, things.Current->Transform2D.Position, things.Current->DynamicBody.Velocity);
}

} // namespace sim
