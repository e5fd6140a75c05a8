/*
 * Bakes the solids of many renderers into a few meshes, grouped by layer, material and draw
 * properties. The first loop only gathers geometry; afterwards the sources are disabled and the
 * batches become new children of the root. A second call merges none of these again, since the
 * sources are now disabled and the new renderers carry data instead of parts.
 */
#include "platform/engine/scene_drawing/static_batch.h"

#include "platform/engine/gpu/mesh_builder.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace engine {

namespace {

struct Batch {
    Material material;
    DrawProperties properties;
    int layer = 0;
    MeshBuilder builder;
};

} // namespace

int MergeStaticMeshes(Object& root) {
    if (!root.ActiveInHierarchy()) return 0;
    // Takes world space to the root's space: with an unturned, unscaled root at x = 10, an object
    // at x = 12 is baked at x = 2.
    const glm::mat4 toRoot = glm::inverse(root.WorldMatrix());
    std::vector<Batch> batches;
    std::vector<MeshRenderer*> merged;
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->IsEnabled() || renderer->parts.empty() || renderer->Data()) continue;
        const Object& object = renderer->GetObject();
        Batch* batch = nullptr;
        for (Batch& candidate : batches) {
            // All three must match, because one renderer draws with a single material and set of
            // properties, and cameras select by the object's layer.
            if (candidate.layer == object.layer && candidate.material == renderer->material &&
                candidate.properties == renderer->properties) {
                batch = &candidate;
                break;
            }
        }
        if (!batch) {
            // Growing the vector may move the batches, so this pointer is used only within the
            // current pass of the loop.
            batch = &batches.emplace_back();
            batch->material = renderer->material;
            batch->properties = renderer->properties;
            batch->layer = object.layer;
        }
        batch->builder.Add(BuildSolids(renderer->parts), toRoot * object.WorldMatrix());
        merged.push_back(renderer);
    }
    for (MeshRenderer* renderer : merged) renderer->SetEnabled(false);
    for (std::size_t index = 0; index < batches.size(); ++index) {
        Object& holder = root.GetWorld().CreateObject("Merged " + std::to_string(index), &root);
        holder.layer = batches[index].layer;
        auto& renderer = holder.AddComponent<MeshRenderer>();
        renderer.material = batches[index].material;
        renderer.properties = batches[index].properties;
        renderer.SetMeshData(batches[index].builder.Build());
    }
    return static_cast<int>(merged.size());
}

} // namespace engine
