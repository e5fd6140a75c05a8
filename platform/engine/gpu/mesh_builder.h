#pragma once

#include "platform/engine/gpu/mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// Merges solids into one mesh, each placed by its own transform and painted its own colour: a rigid limb of a
/// figure, or a whole stretch of static scenery that then costs one draw call.
class MeshBuilder {
public:
    /// Appends `part` moved by `transform` (normals follow its inverse transpose), its vertex colours multiplied
    /// by `colour`. A transform that mirrors (negative determinant) keeps the triangles facing outward.
    MeshBuilder& Add(const MeshData& part, const glm::mat4& transform, const glm::vec4& colour = glm::vec4(1));

    std::size_t VertexCount() const { return data_.vertices.size(); }
    /// The merged triangles; the builder is left empty.
    MeshData Build();

private:
    MeshData data_;
};

} // namespace engine
