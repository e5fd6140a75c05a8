/*
 * Reduces a hero's view to its drawing and animating components, or switches its material swappers
 * to the menu look.
 */
#include "client/match/views/hero_looks.h"

#include "client/match/views/character_material_swapper.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene_drawing/drawable.h"

#include <vector>

namespace client {

void StripToHeroLooks(engine::Object& view) {
    std::vector<engine::Component*> doomed;
    for (engine::Component* component : view.GetComponentsInChildren<engine::Component>(true))
        if (!dynamic_cast<engine::Drawable*>(component) && !dynamic_cast<engine::Animator*>(component) &&
            !dynamic_cast<CharacterMaterialSwapper*>(component))
            doomed.push_back(component);
    // Destruction waits until the walk above is over, so no component is destroyed while the
    // others are still being tested.
    for (engine::Component* component : doomed) component->Destroy();
}

void WearMenuLook(engine::Object& view) {
    for (CharacterMaterialSwapper* swapper : view.GetComponentsInChildren<CharacterMaterialSwapper>(true))
        swapper->Swap(HeroMaterials::Type::MenuDiffuse);
}

} // namespace client
