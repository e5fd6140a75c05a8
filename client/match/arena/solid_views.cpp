/*
 * Draws a map as simple solids by going through its static colliders twice. The first pass
 * measures the area they cover, from which the ground is sized; the second sorts them into walls
 * and brushes, gathered in two lists so that each kind becomes a single mesh object. The map's x
 * and y become the world's x and z, with height along y.
 */
#include "client/match/arena/solid_views.h"

#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace client {
namespace {

using engine::SolidKind;
using engine::SolidPart;

engine::MeshRenderer& Mesh(engine::World& world, engine::Object& parent, const std::string& name,
                           std::vector<SolidPart> parts, float outline = 0.03f) {
    engine::Object& object = world.CreateObject(name, &parent);
    auto& mesh = object.AddComponent<engine::MeshRenderer>();
    mesh.parts = std::move(parts);
    mesh.material.outlineWidth = outline;
    return mesh;
}

} // namespace

void BuildSolidScenery(engine::World& world, const kit::Map& map) {
    engine::Object& root = world.CreateObject("Arena");
    // The floor spans the colliders' boxes; shapes without extents (circles, polygons) are not drawn.
    glm::vec2 low{-18, -18};
    // These bounds hold only if no collider has extents; the first one that has them replaces both
    // corners.
    glm::vec2 high{18, 18};
    bool first = true;
    for (const auto& collider : map.StaticColliders) {
        const glm::vec2 half{collider.Collider.Shape.Extents.X.AsFloat(), collider.Collider.Shape.Extents.Y.AsFloat()};
        const glm::vec2 at{collider.Collider.Position.X.AsFloat(), collider.Collider.Position.Y.AsFloat()};
        // Written as a negated test so that NaN extents are skipped too.
        if (!(half.x > 0 && half.y > 0)) continue;
        low = first ? at - half : glm::min(low, at - half);
        high = first ? at + half : glm::max(high, at + half);
        first = false;
    }
    const glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec2 span = high - low;
    const glm::vec4 grass{0.55f, 0.78f, 0.46f, 1};
    // The base reaches 40 units past the colliders on every side. Its top lies at -0.25 + 0.2 =
    // -0.05 and the grass at 0.01, so the two surfaces do not flicker through each other.
    Mesh(world, root, "Ground",
         {{SolidKind::RoundedBox,
           {span.x + 80, 0.4f, span.y + 80},
           0.2f,
           4,
           {middle.x, -0.25f, middle.y},
           {},
           {0.36f, 0.52f, 0.42f, 1},
           {},
           false},
          {SolidKind::Plane, {span.x, 0, span.y}, 0, 1, {middle.x, 0.01f, middle.y}, {}, grass, {}, false}},
         0);
    std::vector<SolidPart> walls;
    std::vector<SolidPart> brushes;
    for (const auto& collider : map.StaticColliders) {
        const auto& shape = collider.Collider.Shape;
        const glm::vec2 half{shape.Extents.X.AsFloat(), shape.Extents.Y.AsFloat()};
        const glm::vec3 at{collider.Collider.Position.X.AsFloat(), 0, collider.Collider.Position.Y.AsFloat()};
        if (!(half.x > 0 && half.y > 0)) continue;
        if (collider.Collider.IsTrigger) {
            // Other triggers have no look of their own and stay undrawn.
            if (collider.Name.find("brush") == std::string::npos) continue;
            // Spheres 1.1 wide stand 0.9 apart, so they overlap into one bush. A brush with half
            // extents 3 and 1.5 gets 7 along x, from -2.5 to 2.9, and 3 along z, from -1 to 0.8.
            for (float x = -half.x + 0.5f; x < half.x; x += 0.9f)
                for (float z = -half.y + 0.5f; z < half.y; z += 0.9f)
                    brushes.push_back({SolidKind::Sphere,
                                       {1.1f, 1.5f, 1.1f},
                                       0,
                                       10,
                                       at + glm::vec3(x, 0.6f, z),
                                       {},
                                       {0.28f, 0.6f, 0.3f, 1},
                                       {},
                                       false});
            continue;
        }
        // Small on both sides means a pillar or crate, drawn taller and in another colour; a wall
        // of half extents 20 and 1 fails the test. The centre is raised by half the height, so
        // that the box stands on the ground.
        const bool pillar = half.x < 2 && half.y < 2;
        walls.push_back({SolidKind::RoundedBox,
                         {half.x * 2, pillar ? 1.6f : 1.2f, half.y * 2},
                         0.18f,
                         4,
                         at + glm::vec3(0, pillar ? 0.8f : 0.6f, 0),
                         {},
                         pillar ? glm::vec4{0.85f, 0.66f, 0.45f, 1} : glm::vec4{0.72f, 0.7f, 0.78f, 1},
                         {},
                         false});
    }
    Mesh(world, root, "Walls", std::move(walls), 0.04f);
    Mesh(world, root, "Brushes", std::move(brushes), 0.03f);
}

} // namespace client
