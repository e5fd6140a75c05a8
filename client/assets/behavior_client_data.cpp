/*
 * Registers the four behaviour containers under their class names; the containers only wrap the
 * simulation's template and add no fields of their own.
 */
#include "client/assets/behavior_client_data.h"

#include "client/assets/asset_db.h"

#include <memory>

namespace client {

void RegisterBehaviorClientData() {
    AssetDB::RegisterDefaultContainerOf<DestroyAfterAsset>("DestroyAfter");
    AssetDB::RegisterDefaultContainerOf<CastAfterAsset>("CastAfter");
    AssetDB::RegisterDefaultContainerOf<HookAsset>("Hook");
    AssetDB::RegisterDefaultContainerOf<FPResourceAsset>("FPResource");
}

} // namespace client
