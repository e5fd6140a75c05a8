/*
 * Builds a small tree of crates under one root and checks that MergeStaticMeshes replaces the
 * active ones with one merged child per material, disabling the originals and leaving inactive
 * objects alone.
 */
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/static_batch.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

MeshRenderer& Crate(World& world, Object& parent, glm::vec3 position, glm::vec4 colour) {
    Object& object = world.CreateObject("Crate", &parent);
    object.local.position = position;
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.parts.emplace_back().size = {1, 1, 1};
    renderer.material.colour = colour;
    return renderer;
}

} // namespace

TEST(StaticBatch, MergesOneDrawPerMaterialInTheRootsSpace) {
    World world;
    Object& root = world.CreateObject("Scenery");
    root.local.position = {10, 0, 0};
    MeshRenderer& a = Crate(world, root, {0, 0, 0}, {1, 0, 0, 1});
    MeshRenderer& b = Crate(world, root, {4, 0, 0}, {1, 0, 0, 1});
    MeshRenderer& c = Crate(world, root, {0, 0, 4}, {0, 0, 1, 1});
    MeshRenderer& hidden = Crate(world, root, {8, 0, 0}, {1, 0, 0, 1});
    hidden.GetObject().SetActive(false);

    // Counts the renderers merged, two red and one blue, not the two draws that result.
    EXPECT_EQ(MergeStaticMeshes(root), 3);

    EXPECT_FALSE(a.IsEnabled());
    EXPECT_FALSE(b.IsEnabled());
    EXPECT_FALSE(c.IsEnabled());
    // Its own enabled flag is untouched, since the merge passed over the inactive object.
    EXPECT_TRUE(hidden.IsEnabled());
    const Object* red = root.Find("Merged 0");
    const Object* blue = root.Find("Merged 1");
    ASSERT_TRUE(red && blue);
    const MeshData* redMesh = red->GetComponent<MeshRenderer>()->Data();
    ASSERT_TRUE(redMesh);
    EXPECT_EQ(redMesh->vertices.size(), 2 * BuildSolids(a.parts).vertices.size());
    float highest = -1;
    for (const Vertex& vertex : redMesh->vertices) highest = std::max(highest, vertex.position.x);
    // Crate b is 1 wide and centred at x = 4, so its far face is at 4.5; with the root's offset of
    // 10 it would be 14.5.
    EXPECT_NEAR(highest, 4.5f, 1e-4f); // In the root's space, not the world's.
    EXPECT_EQ(blue->GetComponent<MeshRenderer>()->material.colour, glm::vec4(0, 0, 1, 1));

    EXPECT_EQ(MergeStaticMeshes(root), 0) << "merged renderers are not merged again";
}
