/*
 * Picks the authoring container for a behaviour asset by trying one dynamic cast after another.
 */
#include "content/bake/assets/behavior_template_asset.h"

namespace bake {

namespace {

template <class Container, class Behaviour>
std::unique_ptr<BehaviorTemplateAsset> Wrap(const std::shared_ptr<kit::Asset>& asset) {
    auto behaviour = std::dynamic_pointer_cast<Behaviour>(asset);
    if (!behaviour) return nullptr;
    return std::make_unique<Container>(std::move(behaviour));
}

} // namespace

std::unique_ptr<BehaviorTemplateAsset> MakeBehaviorTemplateAsset(const std::shared_ptr<kit::Asset>& asset) {
#define BAKE_WRAP(Behaviour)                                                                                           \
    if (auto container = Wrap<Behaviour##Asset, sim::Behaviour>(asset)) return container;
    // Each listed name X pairs sim::X with XAsset. The first cast that succeeds wins, so a base
    // class listed before its subclass would take the subclass's assets.
    BAKE_VIEW_BEHAVIOURS(BAKE_WRAP)
    BAKE_WRAP(AddViewObject)
#undef BAKE_WRAP
    return nullptr;
}

} // namespace bake
