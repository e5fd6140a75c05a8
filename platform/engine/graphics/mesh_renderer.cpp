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
        return Capsule(radius, std::max(part.size.y, part.size.x), segments, std::max(segments / 2, 2));
    case SolidKind::Cylinder:
        return Cylinder(radius, part.size.y, segments);
    case SolidKind::Cone:
        return Cone(radius, part.size.y, segments, part.rounding);
    case SolidKind::Torus:
        return Torus(radius - part.rounding, part.rounding, segments, std::max(segments / 2, 3));
    case SolidKind::Plane:
        return Plane(part.size.x, part.size.z);
    }
    return {};
}

} // namespace

MeshData BuildSolids(const std::vector<SolidPart>& parts) {
    MeshBuilder builder;
    for (const SolidPart& part : parts) {
        Transform placement;
        placement.position = part.position;
        placement.SetEulerDegrees(part.rotation);
        builder.Add(SolidOf(part), placement.Matrix(), part.colour);
    }
    return builder.Build();
}

void MeshRenderer::Submit(Renderer& renderer) {
    if (!mesh_) {
        if (parts.empty()) return;
        mesh_ = std::make_shared<const Mesh>(BuildSolids(parts));
    }
    renderer.Draw(*mesh_, GetObject().WorldMatrix(), material, properties);
}

} // namespace engine
