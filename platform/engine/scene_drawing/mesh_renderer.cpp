/*
 * Turns lists of solids, or triangles given by code, into meshes and draws them. `BuildSolids`
 * shapes, places and merges the parts on the CPU; `Submit` makes the mesh at the first draw and
 * keeps it until it is reset. Meshes from parts go through a cache common to the renderers, while
 * triangles given by code get a mesh of their own and take precedence over `parts`.
 */
#include "platform/engine/scene_drawing/mesh_renderer.h"

#include "platform/engine/gpu/mesh_builder.h"
#include "platform/engine/gpu/solids.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>
#include <unordered_map>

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
        // The height is at least the diameter, so that both round caps fit: a size of 1 by 0.5 is
        // built 1 high.
        return Capsule(radius, std::max(part.size.y, part.size.x), segments, std::max(segments / 2, 2));
    case SolidKind::Cylinder:
        return Cylinder(radius, part.size.y, segments);
    case SolidKind::Cone:
        return Cone(radius, part.size.y, segments, part.rounding);
    case SolidKind::Torus:
        // The size measures the outer edge, so the tube's radius comes off: size 1 and rounding
        // 0.1 give a ring of radius 0.4 that reaches out to 0.5.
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
    // The x extent is the divisor below, so zero must not get through. A size of (2, 1, 4) makes a
    // sphere of radius 1 scaled by (1, 0.5, 2).
    if (part.kind != SolidKind::Sphere || part.size.x <= 0) return glm::mat4(1);
    return glm::scale(glm::mat4(1), glm::vec3(1, part.size.y / part.size.x, part.size.z / part.size.x));
}

/// The bytes that tell one list of parts from another.
std::string KeyOf(const std::vector<SolidPart>& parts) {
    // Fields are appended one by one, since the bytes of a whole `SolidPart` would include padding
    // and the profile's pointer. A new field that affects the mesh must be added here, or
    // differing parts would share a mesh.
    std::string key;
    auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
    for (const SolidPart& part : parts) {
        append(part.kind);
        append(part.size);
        append(part.rounding);
        append(part.segments);
        append(part.position);
        append(part.rotation);
        append(part.colour);
        append(part.smooth);
        // The count marks where this profile ends and the next part begins.
        append(part.profile.size());
        for (const glm::vec2& point : part.profile) append(point);
    }
    return key;
}

/// Built meshes by their parts, kept while some renderer draws them.
std::shared_ptr<const Mesh> SharedMesh(const std::vector<SolidPart>& parts) {
    // Weak pointers let a mesh go with its last renderer; the entry left behind is found expired
    // and built anew.
    static std::unordered_map<std::string, std::weak_ptr<const Mesh>> built;
    std::string key = KeyOf(parts);
    if (auto found = built.find(key); found != built.end()) {
        if (auto mesh = found->second.lock()) return mesh;
    }
    // Only expired entries go, so the map may stay above 256 while that many meshes are in use.
    if (built.size() > 256) std::erase_if(built, [](const auto& entry) { return entry.second.expired(); });
    auto mesh = std::make_shared<const Mesh>(BuildSolids(parts));
    built[std::move(key)] = mesh;
    return mesh;
}

} // namespace

MeshData BuildSolids(const std::vector<SolidPart>& parts) {
    MeshBuilder builder;
    for (const SolidPart& part : parts) {
        Transform placement;
        placement.position = part.position;
        placement.SetEulerDegrees(part.rotation);
        // The stretch acts first, along the sphere's own axes, before the part is turned and
        // moved.
        builder.Add(SolidOf(part), placement.Matrix() * Stretch(part), part.colour);
    }
    return builder.Build();
}

void MeshRenderer::SetMeshData(MeshData data) {
    data_ = std::make_shared<const MeshData>(std::move(data));
    // Dropping the old mesh makes the next `Submit` upload the new data.
    mesh_.reset();
}

void MeshRenderer::Submit(Renderer& renderer) {
    if (!mesh_) {
        if (data_) {
            // Leaving `mesh_` null means that nothing is cached for an empty mesh, and the next
            // draw looks again.
            if (data_->indices.empty()) return;
            mesh_ = std::make_shared<const Mesh>(*data_);
        } else {
            if (parts.empty()) return;
            mesh_ = SharedMesh(parts);
        }
    }
    renderer.Draw(*mesh_, GetObject().WorldMatrix(), material, properties);
}

} // namespace engine
