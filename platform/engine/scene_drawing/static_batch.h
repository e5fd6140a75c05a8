#pragma once

namespace engine {

class Object;

/// Merges the static scenery below `root` into a few draws: the solids of every active, enabled
/// `MeshRenderer` in `root`'s tree (root included) that draws `parts` are baked in `root`'s space into one
/// renderer per distinct material, draw properties and layer, each on a new child of `root` named
/// "Merged <n>", and the merged renderers are disabled. Renderers given a mesh by code are left alone. Gives
/// the number of renderers merged. Call it once the scenery is placed; moving a merged object afterwards no
/// longer moves what is drawn.
int MergeStaticMeshes(Object& root);

} // namespace engine
