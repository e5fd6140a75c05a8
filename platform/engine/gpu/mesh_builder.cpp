/*
 * Accumulates transformed copies of parts in one MeshData and hands it over in Build. Each part's
 * indices are shifted past the vertices already held, so parts stay separate and can be added in
 * any order.
 */
#include "platform/engine/gpu/mesh_builder.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <utility>

namespace engine {

MeshBuilder& MeshBuilder::Add(const MeshData& part, const glm::mat4& transform, const glm::vec4& colour) {
    // With 24 vertices already merged, the part's index 2 becomes 26.
    const auto first = static_cast<std::uint32_t>(data_.vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x before it is normalised again.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const auto turn = [&](const glm::vec3& normal) {
        const glm::vec3 turned = normalMatrix * normal;
        const float length = glm::length(turned);
        return length > 0 ? turned / length : normal;
    };
    for (Vertex vertex : part.vertices) {
        vertex.position = glm::vec3(transform * glm::vec4(vertex.position, 1));
        vertex.normal = turn(vertex.normal);
        vertex.outlineNormal = turn(vertex.outlineNormal);
        vertex.colour *= colour;
        data_.vertices.push_back(vertex);
    }
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = first + part.indices[i], b = first + part.indices[i + 1],
                            c = first + part.indices[i + 2];
        // Mirroring reverses the winding, so swapping two corners turns the triangle
        // counter-clockwise again.
        if (mirrored) {
            data_.AddTriangle(a, c, b);
        } else {
            data_.AddTriangle(a, b, c);
        }
    }
    return *this;
}

MeshData MeshBuilder::Build() {
    return std::exchange(data_, {});
}

} // namespace engine
