#pragma once

#include "platform/engine/gpu/gl.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// One corner of a triangle. `outlineNormal` is the normal averaged over every vertex at the same position, so
/// that the outline hull pushed out along it stays closed over hard edges.
struct Vertex {
    glm::vec3 position{};
    glm::vec3 normal{0, 1, 0};
    glm::vec4 colour{1, 1, 1, 1};
    glm::vec2 uv{};
    glm::vec3 outlineNormal{0, 1, 0};
};

/// Triangles in memory (counter-clockwise seen from outside), before they go to the GPU.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// Adds a triangle of existing vertex indices.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Sets every vertex's outline normal from the normals of all vertices at the same position.
    void ComputeOutlineNormals();
};

/// Triangles on the GPU, drawn in one call. Needs a current GL context.
class Mesh {
public:
    /// Uploads `data`; throws std::invalid_argument when an index points past the vertices.
    explicit Mesh(const MeshData& data);

    /// Issues the draw call with whatever program and state are current, and counts it.
    void Draw() const;
    std::size_t TriangleCount() const { return indexCount_ / 3; }

private:
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    std::size_t indexCount_ = 0;
};

} // namespace engine
