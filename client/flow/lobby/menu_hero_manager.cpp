/*
 * Puts a hero model into the menu scene and lets a pointer spin it. ShowHero decides which hero to
 * show, DisplayHero replaces the old view with one from the installed factory, and HideHero
 * destroys it. CharacterSpin shares no state with that: its pointer handlers mainly record the
 * press and the positions, and its Update turns them into a speed and a rotation. A press released
 * quickly and close to its start is also passed on to the listeners.
 */
#include "client/flow/lobby/menu_hero_manager.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/character_list_manager.h"
#include "client/match/views/character_material_swapper.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/controller.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace client {

namespace {
constexpr std::string_view MenuIdle = "Menu Idle";

MenuHeroManager::ViewFactory& Factory() {
    static MenuHeroManager::ViewFactory factory;
    return factory;
}
} // namespace

void MenuHeroManager::SetViewFactory(ViewFactory factory) {
    Factory() = std::move(factory);
}

void MenuHeroManager::ShowHero(std::optional<RoomCatalogue::Hero> hero, HeroMaterial material) {
    if (!BackendSingleton::InstanceInitialized()) return;
    if (!hero) hero = CharacterListManager::GetSelectedHero(true);
    if (!hero) return;
    // The view itself is checked as well as the id and material, because both are recorded even
    // when no view could be built. A later call then tries again, for example once a factory is
    // installed.
    if (heroInstance_.Get() && showingHero_ == hero->guid && showingMaterial_ == material) return;
    DisplayHero(*hero, material);
    showingHero_ = hero->guid;
    showingMaterial_ = material;
}

// The material is passed to the swappers by its number, so the values of HeroMaterial must stay in
// step with those of HeroMaterials::Type.
void MenuHeroManager::DisplayHero(const RoomCatalogue::Hero& hero, HeroMaterial material) {
    // The old view goes before the new one is built, so two heroes never stand together, and a
    // failed build leaves none.
    if (engine::Object* old = heroInstance_.Get()) GetWorld().Destroy(*old);
    heroInstance_ = nullptr;
    if (engine::Object* shown = background.Get()) shown->SetActive(true);
    engine::Object* root = heroSpawnRoot.Get();
    if (!root || !Factory()) return;
    engine::Object* view = Factory()(hero, *root);
    if (!view) return;
    // Sets the view squarely on the spawn root, replacing any placement and scale the factory gave
    // it.
    view->local.position = glm::vec3(0);
    view->local.rotation = glm::quat(1, 0, 0, 0);
    view->local.scale = heroScale;
    heroInstance_ = view;
    // A rig without a menu idle of its own idles as it does in a match.
    auto* animator = view->GetComponentInChildren<engine::Animator>();
    if (animator && animator->HasParameter(MenuIdle)) animator->SetBool(MenuIdle, true);
    // The look asked for (an away party member shows see-through), over the menu look the view came in.
    for (CharacterMaterialSwapper* swapper : view->GetComponentsInChildren<CharacterMaterialSwapper>(true))
        swapper->Swap(static_cast<HeroMaterials::Type>(material));
}

std::optional<RoomCatalogue::Hero> MenuHeroManager::GetAssetFromId(std::string_view id) {
    return CharacterListManager::GetHeroById(id, true);
}

void MenuHeroManager::Jump() {
    engine::Object* view = heroInstance_.Get();
    auto* animator = view ? view->GetComponentInChildren<engine::Animator>() : nullptr;
    if (!animator) return;
    // Within this class the menu idle comes back only when DisplayHero builds a new view.
    if (animator->HasParameter(MenuIdle)) animator->SetBool(MenuIdle, false);
    // The hero controllers hold "Jump" as a bool (cheer while set); a controller may also make it a trigger.
    const engine::Controller* controller = animator->GetController();
    if (!controller) return;
    for (const engine::Parameter& parameter : controller->parameters) {
        if (parameter.name != "Jump") continue;
        if (parameter.type == engine::ParameterType::Trigger) animator->SetTrigger("Jump");
        if (parameter.type == engine::ParameterType::Bool) animator->SetBool("Jump", true);
    }
}

void MenuHeroManager::DisconnectSpawn() {
    engine::Object* root = heroSpawnRoot.Get();
    if (!root) return;
    root->SetParent(nullptr, true);
    root->local.scale = glm::vec3(1.0f);
}

void MenuHeroManager::HideHero() {
    if (engine::Object* shown = background.Get()) shown->SetActive(false);
    if (engine::Object* old = heroInstance_.Get()) GetWorld().Destroy(*old);
    heroInstance_ = nullptr;
    // The material may stay as it was: without a live view ShowHero builds again whatever it
    // holds.
    showingHero_.clear();
}

void CharacterSpin::Start() {
    // Skipped when SetSpin or ResetRotation came first, since by now the target may have been
    // turned and its rotation would no longer be the authored one.
    if (!startTaken_) SetSpin(spinTransform.Get());
}

// Takes the target's present rotation as the one to reset to, so call it before anything turns the
// target. Null is allowed and leaves Update with nothing to turn.
void CharacterSpin::SetSpin(engine::Object* target) {
    spinTransform = target;
    startRotation_ = target ? target->local.rotation : glm::quat(1, 0, 0, 0);
    startTaken_ = true;
}

void CharacterSpin::ResetRotation() {
    engine::Object* target = spinTransform.Get();
    if (!target) return;
    // A screen that resets as it first shows does so before this component starts: the authored rotation is
    // taken here then, or the hero would turn its back on the camera.
    if (!startTaken_) SetSpin(target);
    target->local.rotation = startRotation_;
    spinSpeed = 0;
}

void CharacterSpin::OnPointerDown(const engine::PointerEvent& event) {
    // The first pointer owns the press; a second finger going down is ignored until the first is
    // lifted.
    if (pressed_) return;
    pressed_ = true;
    pressedPointerId_ = event.pointerId;
    pressedPosition_ = event.position;
    pressedTime_ = GetWorld().Clock().unscaledTime;
    lastPointerPosition = event.position;
    pointerPosition_ = event.position;
}

void CharacterSpin::OnDrag(const engine::PointerEvent& event) {
    // Only the newest position is kept. Update reads the movement once per frame, however many
    // drag events came in.
    pointerPosition_ = event.position;
}

void CharacterSpin::OnPointerUp(const engine::PointerEvent& event) {
    if (!pressed_ || event.pointerId != pressedPointerId_) return;
    pressed_ = false;
    // The hero keeps half of its dragged speed: -200 degrees per second becomes -100, which Update
    // then slows towards -10.
    spinSpeed *= flickBooster;
    const glm::ivec2 screen = GetWorld().ScreenSize();
    // This is a radius in pixels: on a 1920 by 1080 screen it is 0.5 * 0.1 * 1080 = 54.
    const float zone = 0.5f * clickZoneDiameterPercentage * static_cast<float>(std::min(screen.x, screen.y));
    const bool quick = GetWorld().Clock().unscaledTime - pressedTime_ <= maxClickTime;
    if (quick && glm::length(event.position - pressedPosition_) < zone) Tapped();
}

void CharacterSpin::Tapped() {
    for (const auto& callback : callbacks) {
        engine::Object* object = callback.Get();
        if (!object) continue;
        // The listener interface is not itself a component, so each component is asked by
        // dynamic_cast whether it implements it.
        for (engine::Component* component : object->GetComponents<engine::Component>())
            if (auto* listener = dynamic_cast<CharacterSpinPressedListener*>(component))
                listener->OnCharacterSpinPressed(*this);
    }
}

void CharacterSpin::Update() {
    engine::Object* target = spinTransform.Get();
    if (!target) return;
    const float dt = GetWorld().Clock().deltaTime;
    const float size = std::abs(spinSpeed);
    // The threshold applies to the excess over the resting speed: from 1010 degrees per second up
    // the weaker drag of 300 acts, below that the stronger 600.
    const float drag = size - defaultSpinSpeed < spinHighDragThresh ? spinHighDrag : spinLowDrag;
    // Speed is worked on as a size with its sign set aside, so a hero flicked backwards also comes
    // to rest turning backwards. Zero counts as forwards.
    const float sign = spinSpeed < 0 ? -1.0f : 1.0f;
    // The max and min stop the change exactly at the resting speed, so it cannot swing around it.
    // From a standstill, a frame of 1/60 s adds up to 10 and reaches it at once.
    const float toward = size > defaultSpinSpeed ? std::max(defaultSpinSpeed, size - drag * dt)
                                                 : std::min(defaultSpinSpeed, size + drag * dt);
    spinSpeed = sign * toward;
    if (pressed_) {
        // Dragging right turns the hero the way the finger goes: the speed follows this frame's movement.
        spinSpeed = (lastPointerPosition.x - pointerPosition_.x) * dragBooster;
        // Moving the reference point along means a finger held still gives speed 0 in the next
        // frame, which holds the hero in place.
        lastPointerPosition = pointerPosition_;
    }
    // Multiplying on the right turns the target about its own vertical axis, even when it is
    // tilted.
    target->local.rotation = target->local.rotation * glm::angleAxis(glm::radians(spinSpeed * dt), glm::vec3(0, 1, 0));
}

} // namespace client
