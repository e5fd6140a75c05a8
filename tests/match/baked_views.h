#pragma once

#include "client/assets/asset_db.h"
#include "client/match/views/entity_bound_views.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/scene_drawing/graphics_types.h"

#include <filesystem>

namespace match_test {

/// Makes the view templates baked in `folder` loadable in a bare world: the content folder, the engine's drawing
/// and scene components, the entity-bound views and the animation controllers.
inline void LoadBakedViews(const std::filesystem::path& folder) {
    client::AssetDB::SetContentFolder(folder);
    engine::RegisterGraphicsTypes();
    engine::RegisterEngineComponents();
    client::RegisterEntityBoundViews();
    engine::AddControllerFiles(folder, "models/animations");
}

} // namespace match_test
