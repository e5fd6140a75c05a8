#include "client/assets/behavior_client_data.h"

#include "client/assets/asset_db.h"

#include <memory>

namespace client {
namespace {

template <class Container>
void Register(const char* className) {
    AssetDB::RegisterDefaultContainer(className, [](std::shared_ptr<kit::Asset> asset) -> std::unique_ptr<AssetBase> {
        return std::make_unique<Container>(std::move(asset));
    });
}

} // namespace

void RegisterBehaviorClientData() {
    Register<DestroyAfterAsset>("DestroyAfter");
    Register<CastAfterAsset>("CastAfter");
    Register<HookAsset>("Hook");
    Register<FPResourceAsset>("FPResource");
}

} // namespace client
