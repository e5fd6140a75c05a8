#pragma once

#include "client/match/views/entity_view_root.h"
#include "platform/kit/assets/asset.h"

#include <functional>
#include <string>

namespace engine {
class Object;
class World;
} // namespace engine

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

private:
    Builder build_;
    EntityViewCreateBehaviour createBehaviour_;
};

} // namespace client
