/*
 * Draws an object from either mesh data set by code or a list of solid parts. Submit builds the
 * GPU mesh on first use and keeps it; SetMeshData drops it so that the next Submit builds from the
 * new data, which takes precedence over the parts.
 */
#include "platform/engine/graphics/mesh_renderer.h"

#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/solids.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

MeshData SolidOf(const SolidPart& part) {
    const int segments = std::max(part.segments, 3);
    const float radius = part.size.x / 2;
    switch (part.kind) {
    case SolidKind::RoundedBox:
        return RoundedBox(part.size, part.rounding);
    case SolidKind::Sphere:
        return Sphere(radius, segments, std::max(segments / 2, 2));
    case SolidKind::Capsule:
        // Raised to at least the diameter, the smallest height a capsule can have.
        return Capsule(radius, std::max(part.size.y, part.size.x), segments, std::max(segments / 2, 2));
    case SolidKind::Cylinder:
        return Cylinder(radius, part.size.y, segments);
    case SolidKind::Cone:
        return Cone(radius, part.size.y, segments, part.rounding);
    case SolidKind::Torus:
        // `size.x` is the outer diameter: 2 with a rounding of 0.25 gives a ring of 0.75 and a
        // tube of 0.25, reaching 1 from the axis.
        return Torus(radius - part.rounding, part.rounding, segments, std::max(segments / 2, 3));
    case SolidKind::Plane:
        return Plane(part.size.x, part.size.z);
    case SolidKind::Lathe:
        return Lathe(part.profile, segments, part.smooth);
    case SolidKind::Extrusion:
        return Extrusion(part.profile, part.size.z);
    }
    return {};
}

/// A sphere is made round at its x extent and stretched to its other two.
glm::mat4 Stretch(const SolidPart& part) {
    // The test on `size.x` keeps the division below from dividing by zero. A size of 2, 1, 4
    // scales by 1, 0.5, 2.
    if (part.kind != SolidKind::Sphere || part.size.x <= 0) return glm::mat4(1);
    return glm::scale(glm::mat4(1), glm::vec3(1, part.size.y / part.size.x, part.size.z / part.size.x));
}

} // namespace

MeshData BuildSolids(const std::vector<SolidPart>& parts) {
    MeshBuilder builder;
    for (const SolidPart& part : parts) {
        Transform placement;
        placement.position = part.position;
        placement.SetEulerDegrees(part.rotation);
        // The rightmost matrix acts first, so a sphere is stretched along its own axes before it
        // is rotated and placed.
        builder.Add(SolidOf(part), placement.Matrix() * Stretch(part), part.colour);
    }
    return builder.Build();
}

void MeshRenderer::SetMeshData(MeshData data) {
    data_ = std::make_shared<const MeshData>(std::move(data));
    mesh_.reset();
}

void MeshRenderer::Submit(Renderer& renderer) {
    // While `mesh_` is set, `parts` is not read again, so later edits to it do not show.
    if (!mesh_) {
        if (data_) {
            if (data_->indices.empty()) return;
            mesh_ = std::make_shared<const Mesh>(*data_);
        } else {
            if (parts.empty()) return;
            mesh_ = std::make_shared<const Mesh>(BuildSolids(parts));
        }
    }
    renderer.Draw(*mesh_, GetObject().WorldMatrix(), material, properties);
}

} // namespace engine
