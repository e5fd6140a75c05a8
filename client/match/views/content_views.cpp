#include "client/match/views/content_views.h"

#include "client/assets/asset_db.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/entity_view_asset.h"
#include "client/match/views/entity_view_root.h"
#include "client/match/views/spawn_effect.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/content/baked_content.h"
#include "sim/content/entity_view.h"
#include "sim/state/extra_constants.h"

#include <memory>

namespace client {

void RegisterContentViews(kit::AssetRegistry& registry, const std::filesystem::path& folder) {
    RegisterEntityBoundViews();
    const sim::BakedContent* content = AssetDB::Content();
    if (content == nullptr) return;
    std::string spawnView = "effects/spawn";
    std::string reviveView = "effects/revive_point";
    for (const sim::ExtraConstants* constants : content->AllOf<sim::ExtraConstants>())
        if (const AssetBase* container = AssetDB::FindAsset(constants->Id())) {
            const auto& client = container->ClientJson();
            if (const auto* named = client.if_contains("spawnEffectView"); named != nullptr && named->is_string())
                spawnView = std::string(named->as_string());
            if (const auto* named = client.if_contains("resurrectionPointView"); named != nullptr && named->is_string())
                reviveView = std::string(named->as_string());
        }
    auto library = std::make_shared<engine::TemplateLibrary>(folder);
    for (const sim::EntityView* view : content->AllOf<sim::EntityView>()) {
        const std::string guid = view->Guid();
        if (EntityViewAsset::Of(FindAssetQuietly(registry, guid)) != nullptr ||
            !std::filesystem::exists(folder / (guid + ".json")))
            continue;
        const bool spawn = guid == spawnView;
        const bool revive = guid == reviveView;
        EntityViewAsset::Beside(std::make_shared<EntityViewAsset>(
            guid,
            [library, guid, spawn, revive](engine::World& world) -> engine::Object& {
                engine::Object& object = library->Instantiate(world, guid + ".json");
                if (object.GetComponent<EntityViewRoot>() == nullptr)
                    object.AddComponent<EntityViewRoot>().InterpolatePositionSpeed = 0;
                if (spawn) object.AddComponent<ImpendingSpawnView>();
                if (revive) object.AddComponent<ResurrectionPointView>();
                return object;
            },
            EntityViewCreateBehaviour::NonVerified));
    }
    ResurrectionPointView::playReviveEffect = [library, spawnView](glm::vec3 position, glm::vec4 colour) {
        engine::World* world = engine::World::Current();
        if (world == nullptr || spawnView.empty()) return;
        engine::Object& flash = library->Instantiate(*world, spawnView + ".json");
        flash.SetPosition(position);
        SpawnEffect* authored = flash.GetComponent<SpawnEffect>();
        SpawnEffect& effect = authored != nullptr ? *authored : flash.AddComponent<SpawnEffect>();
        // A revive starts at the effect's peak and runs out its second half.
        const float peak = effect.period * 0.5f;
        effect.Initialize(colour, peak);
        flash.AddComponent<DestroyAfterComponent>().seconds = effect.period - peak;
    };
}

} // namespace client
