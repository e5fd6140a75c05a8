/*
 * Checks the meshes BuildSolids makes from SolidPart records: the extents of parts read from JSON,
 * and the refusal of profiles that enclose no volume.
 */
#include "platform/engine/data/field_table.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

struct Bounds {
    // Starts inverted, so the first vertex sets both corners; a mesh without vertices keeps a
    // hugely negative extent.
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};
};

Bounds BoundsOf(const MeshData& mesh) {
    Bounds bounds;
    for (const Vertex& vertex : mesh.vertices) {
        bounds.low = glm::min(bounds.low, vertex.position);
        bounds.high = glm::max(bounds.high, vertex.position);
    }
    return bounds;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], 1e-3f) << "axis " << axis;
}

} // namespace

TEST(SolidParts, FillTheExtentsTheyAreGiven) {
    const boost::json::value authored = boost::json::parse(R"([
        {"kind": "Sphere", "size": [0.4, 1.0, 0.6], "segments": 16},
        {"kind": "Lathe", "profile": [[0, 0], [0.3, 0.1], [0.1, 0.6], [0, 0.7]], "segments": 12,
         "position": [2, 0, 0]},
        {"kind": "Extrusion", "profile": [[0, 0], [1, 0], [0.5, 2]], "size": [1, 1, 0.2], "position": [-3, 0, 0]}
    ])");
    std::vector<SolidPart> parts;
    for (const auto& part : authored.as_array()) parts.push_back(ReadRecord<SolidPart>(part));
    for (std::size_t index = 0; index < parts.size(); ++index) {
        SCOPED_TRACE(index);
        const Bounds bounds = BoundsOf(BuildSolids({parts[index]}));
        // The lathe's widest radius is 0.3, hence 0.6 in x and z, and its profile rises from 0 to
        // 0.7. The extrusion's outline spans 1 by 2.
        const glm::vec3 expected[] = {{0.4f, 1.0f, 0.6f}, {0.6f, 0.7f, 0.6f}, {1.0f, 2.0f, 0.2f}};
        // Subtracting the corners cancels each part's position.
        ExpectNear(bounds.high - bounds.low, expected[index]);
    }
}

TEST(SolidParts, RejectProfilesThatMakeNoSolid) {
    SolidPart lathe;
    lathe.kind = SolidKind::Lathe;
    lathe.profile = {{0.2f, 0}};
    SolidPart extrusion;
    extrusion.kind = SolidKind::Extrusion;
    // All three points lie on one line, so the outline has no area.
    extrusion.profile = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_THROW(BuildSolids({lathe}), std::invalid_argument);
    EXPECT_THROW(BuildSolids({extrusion}), std::invalid_argument);
}
