#pragma once

#include "client/match/views/entity_view_root.h"
#include "client/match/views/quiet_asset_lookup.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/kit/assets/asset.h"
#include "platform/kit/assets/asset_registry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace client {

/// The client's side of a view asset, registered beside the simulation's assets under the view's name (its
/// GUID): how to build the view object and which frame it follows. The built root carries an `EntityViewRoot`
/// (added when the template has none).
class EntityViewAsset final : public kit::Asset {
public:
    using Builder = std::function<engine::Object&(engine::World& world)>;

    EntityViewAsset(std::string guid, Builder build, EntityViewCreateBehaviour createBehaviour)
        : kit::Asset(std::move(guid)), build_(std::move(build)), createBehaviour_(createBehaviour) {}

    [[nodiscard]] EntityViewCreateBehaviour CreateBehaviour() const { return createBehaviour_; }
    [[nodiscard]] engine::Object& Build(engine::World& world) const { return build_(world); }

    /// Keeps `view` as the client's side of the content's own view asset of the same GUID, which the registry
    /// already holds; a later view of that GUID replaces it.
    static void Beside(std::shared_ptr<const EntityViewAsset> view) { Kept()[view->Guid()] = std::move(view); }
    /// The client's side of a view asset: the asset itself, or the view kept beside it; null for none.
    [[nodiscard]] static const EntityViewAsset* Of(const kit::Asset* asset) {
        if (asset == nullptr) return nullptr;
        if (const auto* own = dynamic_cast<const EntityViewAsset*>(asset)) return own;
        const auto found = Kept().find(asset->Guid());
        return found != Kept().end() ? found->second.get() : nullptr;
    }

private:
    static std::map<std::string, std::shared_ptr<const EntityViewAsset>, std::less<>>& Kept() {
        static std::map<std::string, std::shared_ptr<const EntityViewAsset>, std::less<>> kept;
        return kept;
    }

    Builder build_;
    EntityViewCreateBehaviour createBehaviour_;
};

} // namespace client
