/*
 * Prepares triangles in memory and uploads them once into a vertex array with two buffers, which
 * Draw binds for a single indexed call. ComputeOutlineNormals works on the memory side, so it has
 * to run before a Mesh is built; later changes to the MeshData do not reach the GPU.
 */
#include "platform/engine/gpu/mesh.h"

#include "platform/engine/gpu/frame_stats.h"
#include "platform/kit/log.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <tuple>

namespace engine {

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshData::ComputeOutlineNormals() {
    // Positions closer than a tenth of a millimetre count as one corner.
    const auto key = [](const glm::vec3& p) {
        // Rounding to a 0.1 mm grid lets slightly different floats match: 0.00012 and 0.00008 both
        // become 1.
        return std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::tuple<long, long, long>, glm::vec3> sums;
    for (const Vertex& vertex : vertices) sums[key(vertex.position)] += vertex.normal;
    for (Vertex& vertex : vertices) {
        const glm::vec3 sum = sums[key(vertex.position)];
        // Three perpendicular faces at a corner sum to (1, 1, 1), about 0.577 per axis once
        // normalised. Opposite normals cancel, and as a zero sum has no direction the vertex then
        // keeps its own normal.
        vertex.outlineNormal = glm::length(sum) > 1e-6f ? glm::normalize(sum) : vertex.normal;
    }
}

Mesh::Mesh(const MeshData& data) : vertices_(NewGlBuffer()), indices_(NewGlBuffer()), indexCount_(data.indices.size()) {
    // Checked before the upload, since a draw with such an index would fetch vertices outside the
    // buffer.
    for (const std::uint32_t index : data.indices)
        if (index >= data.vertices.size())
            throw std::invalid_argument(kit::Format("Mesh index {0} past {1} vertices", index, data.vertices.size()));
    vertexArray_ = NewGlVertexArray();
    glBindVertexArray(vertexArray_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    FloatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, colour));
    FloatAttribute(3, 2, sizeof(Vertex), offsetof(Vertex, uv));
    FloatAttribute(4, 3, sizeof(Vertex), offsetof(Vertex, outlineNormal));
    // The vertex array records this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    ThrowOnGlError("uploading a mesh");
}

void Mesh::Draw() const {
    if (indexCount_ == 0) return;
    glBindVertexArray(vertexArray_.Get());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    CountDrawCall(static_cast<std::int64_t>(TriangleCount()));
}

} // namespace engine
