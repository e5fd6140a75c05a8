/*
 * Turns generated tiles by quarter turns within their cells, and covers areas with copies of a
 * view. A new turn first undoes the old one: SetRotation calls ClearRotation, which reads the
 * present turn back from the handle's yaw, so no turn count is stored beside the transform.
 * ViewTiler works out the grid itself and leaves making the copies and the random numbers to its
 * callbacks.
 */
#include "client/match/arena/map_tiles.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace client {

engine::Object& TileHandle::GetTileRoot() const {
    engine::Object* object = &GetObject();
    while (object->Parent() != nullptr && object->Parent()->Name() != GeneratedTilesName) object = object->Parent();
    return *object;
}

int TileHandle::QuarterTurns(float yawDegrees) {
    float yaw = std::fmod(yawDegrees, 360.0f);
    // fmod keeps the sign of its input, so -90 has to become 270 here to give 3 turns.
    if (yaw < 0) yaw += 360.0f;
    // The default rounding mode rounds halves to the even neighbour.
    const auto turns = static_cast<int>(std::nearbyint(yaw / 90.0f));
    // 350 degrees rounds to 4 turns, which wraps to 0.
    return turns % 4;
}

int TileHandle::GetRotation() const {
    return QuarterTurns(engine::EulerDegreesOf(GetObject().Rotation()).y);
}

void TileHandle::ClearRotation() {
    engine::Object& root = GetTileRoot();
    root.SetPosition(root.Position() - Offset(GetRotation()));
    root.SetRotation(glm::quat(1, 0, 0, 0));
}

void TileHandle::SetRotation(int quarterTurns) {
    // Looked up first, so that a turn count out of range throws before the tile has been changed.
    const glm::vec3 offset = Offset(quarterTurns);
    ClearRotation();
    engine::Object& root = GetTileRoot();
    const glm::vec3 euler = root.local.EulerDegrees();
    root.local.rotation =
        engine::RotationFromEulerDegrees({euler.x, 90.0f * static_cast<float>(quarterTurns), euler.z});
    root.local.position += offset;
}

int ViewTiler::Tile(glm::vec2 size, const MakeCopy& make, const Noise& noise) const {
    if (view.empty() || !(viewDimensions.x > 0) || !(viewDimensions.y > 0)) return 0;
    // A size of 5 with copies of 2 gives lround(2.5) = 3 copies, each 1.67 wide, centred at -1.67,
    // 0 and 1.67.
    const int alongX = std::max(1, static_cast<int>(std::lround(size.x / viewDimensions.x)));
    const int alongZ = std::max(1, static_cast<int>(std::lround(size.y / viewDimensions.y)));
    const glm::vec2 step{size.x / static_cast<float>(alongX), size.y / static_cast<float>(alongZ)};
    const glm::vec2 corner = -size * 0.5f + step * 0.5f;
    const bool square = std::abs(step.x - step.y) < 1e-4f;
    int made = 0;
    for (int x = 0; x < alongX; ++x)
        for (int z = 0; z < alongZ; ++z) {
            engine::Object* copy = make(view, GetObject());
            if (copy == nullptr) return made;
            ++made;
            const glm::vec2 at = corner + glm::vec2(static_cast<float>(x) * step.x, static_cast<float>(z) * step.y);
            copy->local.position = {at.x, copy->local.position.y, at.y};
            copy->local.scale *= glm::vec3(step.x / viewDimensions.x, 1, step.y / viewDimensions.y);
            if (!randomizeRotation) continue;
            const float chance = noise(x, z);
            // A quarter turn would swap the sides of an oblong copy, so those get a half turn or
            // none. A chance of exactly 1 gives 360 degrees, the same as no turn.
            const float yaw = square          ? 90.0f * static_cast<float>(static_cast<int>(chance * 4))
                              : chance < 0.5f ? 180.0f
                                              : 0.0f;
            if (yaw != 0) copy->local.rotation = engine::RotationFromEulerDegrees({0, yaw, 0});
        }
    return made;
}

} // namespace client
