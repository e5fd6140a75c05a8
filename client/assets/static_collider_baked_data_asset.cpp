/*
 * Looks up a collider's baked-data container by GUID and uses its baked index to test the matching
 * static slot of a simulation frame.
 */
#include "client/assets/static_collider_baked_data_asset.h"

#include "client/assets/asset_db.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

namespace client {

const StaticColliderBakedDataAsset* StaticColliderBakedDataAsset::Find(std::string_view guid) {
    return AssetDB::FindAsset<StaticColliderBakedDataAsset>(guid);
}

bool StaticColliderBakedDataAsset::CarriesBehaviour(const sim::Frame& frame) const {
    const std::int32_t index = StaticColliderIdx();
    // The index comes from content, not from this frame, so its range and the frame's globals are
    // tested before StaticsAt is called.
    if (index < 0 || index >= sim::globals_::staticsSize || frame.Global() == nullptr) return false;
    const sim::Behavior* slot = frame.Global()->StaticsAt(index);
    return slot != nullptr && slot->active;
}

void RegisterStaticColliderBakedData() {
    AssetDB::RegisterDefaultContainerOf<StaticColliderBakedDataAsset>("StaticColliderBakedData");
}

} // namespace client
