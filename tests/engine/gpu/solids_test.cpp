/*
 * Checks generated meshes by geometry alone, without drawing anything. Three helpers read the
 * triangle lists: one sums the enclosed volume, one finds unmatched edges and one compares face
 * directions with the stored normals. Used together on each shape, they show that it is closed,
 * turned the right way and of the expected size. The same helpers then check that merged and
 * mirrored parts keep these properties.
 */
#include "platform/engine/gpu/mesh_builder.h"
#include "platform/engine/gpu/solids.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

using namespace engine;

namespace {

/// Volume enclosed by the triangles: positive only when they all face outward.
float SignedVolume(const MeshData& mesh) {
    float volume = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) /
        // 6. On a closed mesh the parts outside the solid cancel, so the origin may lie anywhere.
        volume += glm::dot(a, glm::cross(b, c)) / 6;
    }
    return volume;
}

/// Edges (by position) that do not have exactly one neighbour running the other way: holes or flipped faces.
int OpenEdges(const MeshData& mesh) {
    using Key = std::tuple<long, long, long>;
    // Positions are rounded to a ten-thousandth and used as the key in place of the index, because
    // vertices at hard edges are duplicated to carry different normals.
    const auto key = [&](std::uint32_t index) {
        const glm::vec3 p = mesh.vertices[index].position;
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key from = key(mesh.indices[i + e]), to = key(mesh.indices[i + (e + 1) % 3]);
            // A neighbour running the other way undoes both counts, leaving the balance at 0.
            ++edges[{from, to}];
            --edges[{to, from}];
        }
    }
    int open = 0;
    for (const auto& [edge, balance] : edges) open += std::abs(balance);
    // A lone edge leaves +1 under its own key and -1 under the reverse, a sum of 2, hence the
    // halving.
    return open / 2;
}

bool NormalsFaceOutward(const MeshData& mesh) {
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                     &c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Zero fails too, so triangles without area are rejected along with flipped ones.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) return false;
    }
    return true;
}

/// A box of `inner` size grown by `radius` in every direction.
float RoundedBoxVolume(glm::vec3 inner, float radius) {
    const float pi = glm::pi<float>();
    // Adds the inner box, a slab on each face, quarter cylinders along the edges and the corners,
    // which together make one sphere. For inner (0.5, 1.5, 2.5) and radius 0.25 that is 1.875 +
    // 2.875 + 0.884 + 0.065, about 5.70.
    return inner.x * inner.y * inner.z + 2 * radius * (inner.x * inner.y + inner.y * inner.z + inner.z * inner.x) +
           pi * radius * radius * (inner.x + inner.y + inner.z) + 4 * pi / 3 * radius * radius * radius;
}

} // namespace

TEST(Solids, AreClosedFaceOutwardAndEncloseTheirVolume) {
    const float pi = glm::pi<float>();
    const glm::vec2 vase[] = {{0, 0}, {0.5f, 0}, {0.7f, 0.6f}, {0.3f, 1.2f}, {0, 1.2f}};
    const glm::vec2 star[] = {{0, 1},      {0.25f, 0.3f},  {1, 0.3f},       {0.4f, -0.15f}, {0.6f, -0.9f},
                              {0, -0.45f}, {-0.6f, -0.9f}, {-0.4f, -0.15f}, {-1, 0.3f},     {-0.25f, 0.3f}};
    const glm::vec2 square[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}; // clockwise on purpose
    struct Case {
        std::string name;
        MeshData mesh;
        float volume;
        float tolerance;
    };
    // Tolerances are relative and allow for flat facets lying inside the curved surface. The
    // capsule's height of 2 includes its caps, so the straight part is 2 - 2 * 0.5 = 1 long.
    const Case cases[] = {
        {"sharp box", RoundedBox({1, 2, 3}, 0), 6, 1e-4f},
        {"rounded box", RoundedBox({1, 2, 3}, 0.25f, 6), RoundedBoxVolume({0.5f, 1.5f, 2.5f}, 0.25f), 0.02f},
        {"sphere", Sphere(1, 48, 24), 4 * pi / 3, 0.03f},
        {"capsule", Capsule(0.5f, 2, 48, 24), pi * 0.25f * 1 + 4 * pi / 3 * 0.125f, 0.02f},
        {"cylinder", Cylinder(1, 2, 64), 2 * pi, 0.02f},
        {"cone", Cone(1, 3, 64), pi, 0.02f},
        {"frustum", Cone(1, 1, 64, 0.5f), pi / 3 * (1 + 0.5f + 0.25f), 0.02f},
        {"torus", Torus(2, 0.5f, 64, 32), 2 * pi * pi * 2 * 0.25f, 0.05f},
        {"lathe", Lathe(vase, 24), 0, 0},
        {"smooth lathe", Lathe(vase, 24, true), 0, 0},
        {"star extrusion", Extrusion(star, 0.5f), 0, 0},
        {"clockwise square", Extrusion(square, 0.5f), 2, 1e-4f},
    };
    for (const Case& solid : cases) {
        EXPECT_EQ(OpenEdges(solid.mesh), 0) << solid.name;
        EXPECT_TRUE(NormalsFaceOutward(solid.mesh)) << solid.name;
        const float volume = SignedVolume(solid.mesh);
        EXPECT_GT(volume, 0) << solid.name;
        // A volume of 0 in the table means that no exact figure is given, and only the other
        // checks apply.
        if (solid.volume > 0) EXPECT_NEAR(volume / solid.volume, 1, solid.tolerance) << solid.name;
    }
}

TEST(Solids, RoundedBoxKeepsItsOuterSize) {
    const MeshData box = RoundedBox({1, 2, 3}, 0.4f);
    // Starting from reversed extremes lets the first vertex set both bounds.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Vertex& vertex : box.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    EXPECT_NEAR(high.x - low.x, 1, 1e-5f);
    EXPECT_NEAR(high.y - low.y, 2, 1e-5f);
    EXPECT_NEAR(high.z - low.z, 3, 1e-5f);
}

TEST(Solids, OutlineNormalsAreSharedAtHardEdges) {
    const MeshData cone = Cone(1, 1, 8);
    for (const Vertex& a : cone.vertices) {
        for (const Vertex& b : cone.vertices) {
            // Vertices in the same place may differ in their shading normal, but an outline pushed
            // out along differing normals would split open at the edge.
            if (glm::distance(a.position, b.position) < 1e-5f)
                EXPECT_LT(glm::distance(a.outlineNormal, b.outlineNormal), 1e-4f);
        }
    }
}

TEST(Solids, RejectBadShapes) {
    const glm::vec2 line[] = {{0, 0}, {1, 1}, {2, 2}};
    const glm::vec2 behindAxis[] = {{-1, 0}, {1, 1}};
    // The first and third sides cross at (0.5, 0.5). The check on it accepts any exception type,
    // unlike the others.
    const glm::vec2 bowtie[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.5f, 2}};
    EXPECT_THROW(Extrusion(line, 1), std::invalid_argument);
    EXPECT_THROW(Extrusion(std::span(line, 2), 1), std::invalid_argument);
    EXPECT_THROW(Lathe(behindAxis), std::invalid_argument);
    EXPECT_THROW(Lathe(std::span(behindAxis, 1)), std::invalid_argument);
    EXPECT_THROW(Sphere(1, 2, 2), std::invalid_argument);
    EXPECT_THROW(RoundedBox({0, 1, 1}, 0), std::invalid_argument);
    EXPECT_ANY_THROW(Extrusion(bowtie, 1));
}

TEST(MeshBuilder, MergesPartsWhereTheirTransformsPutThem) {
    const MeshData cube = RoundedBox({1, 1, 1}, 0);
    MeshBuilder builder;
    builder.Add(cube, glm::translate(glm::mat4(1), {5, 0, 0}), {1, 0, 0, 1});
    builder.Add(cube, glm::scale(glm::mat4(1), {-2, 1, 1}), {0, 0, 1, 1}); // mirrored and stretched
    const MeshData merged = builder.Build();
    EXPECT_EQ(merged.vertices.size(), 2 * cube.vertices.size());
    EXPECT_EQ(merged.TriangleCount(), 2 * cube.TriangleCount());
    EXPECT_EQ(OpenEdges(merged), 0);
    EXPECT_TRUE(NormalsFaceOutward(merged));
    // The cubes enclose 1 and 2. Without reversing the mirrored part's winding, the second would
    // count as -2.
    EXPECT_NEAR(SignedVolume(merged), 1 + 2, 1e-4f);
    EXPECT_EQ(merged.vertices.front().colour, glm::vec4(1, 0, 0, 1));
    // The unit cube reaches 0.5 either side of x = 5, so this also shows that the parts keep the
    // order in which they were added.
    EXPECT_NEAR(merged.vertices.front().position.x, 5, 0.51f);
    EXPECT_EQ(merged.vertices.back().colour, glm::vec4(0, 0, 1, 1));
    // Build hands over the geometry and leaves the builder empty for reuse.
    EXPECT_EQ(builder.VertexCount(), 0u);
}
