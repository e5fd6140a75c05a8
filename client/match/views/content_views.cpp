/*
 * Turns the entity views listed in the baked content into factories that build engine objects from
 * JSON templates. Registration first makes the view components known, then opens one template
 * library on the folder and shares it between the factories and ContentTemplates.
 */
#include "client/match/views/content_views.h"

#include "client/assets/asset_db.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/entity_view_asset.h"
#include "client/match/views/entity_view_root.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/content/baked_content.h"
#include "sim/content/entity_view.h"

#include <memory>

namespace client {

namespace {

std::shared_ptr<engine::TemplateLibrary>& SharedTemplates() {
    static std::shared_ptr<engine::TemplateLibrary> templates;
    return templates;
}

} // namespace

engine::TemplateLibrary& ContentTemplates() {
    auto& templates = SharedTemplates();
    // Made on first use when nothing is registered yet. Registration replaces this library, so
    // fetch the reference anew rather than keeping one from before.
    if (!templates) templates = std::make_shared<engine::TemplateLibrary>(AssetDB::ContentFolder());
    return *templates;
}

void RegisterContentViews(kit::AssetRegistry& registry, const std::filesystem::path& folder) {
    RegisterEntityBoundViews();
    const sim::BakedContent* content = AssetDB::Content();
    if (content == nullptr) return;
    auto library = std::make_shared<engine::TemplateLibrary>(folder);
    SharedTemplates() = library;
    for (const sim::EntityView* view : content->AllOf<sim::EntityView>()) {
        const std::string guid = view->Guid();
        // A view that already has a client side keeps it, and one without a template file gets
        // none.
        if (EntityViewAsset::Of(FindAssetQuietly(registry, guid)) != nullptr ||
            !std::filesystem::exists(folder / (guid + ".json")))
            continue;
        EntityViewAsset::Beside(std::make_shared<EntityViewAsset>(
            guid,
            [library, guid](engine::World& world) -> engine::Object& {
                engine::Object& object = library->Instantiate(world, guid + ".json");
                // A template with its own root keeps its authored settings; the zero speed applies
                // to a root added here.
                if (object.GetComponent<EntityViewRoot>() == nullptr)
                    object.AddComponent<EntityViewRoot>().InterpolatePositionSpeed = 0;
                return object;
            },
            EntityViewCreateBehaviour::NonVerified));
    }
}

} // namespace client
