#pragma once

#include "client/flow/menu/screen.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/world.h"
#include "platform/kit/events/handler_list.h"

namespace client {

/// The build index of the menu scene; a navigation state entered elsewhere loads it first.
inline constexpr int MenuSceneIndex = 0;

/// Binds the screen class T to a state of the menu navigation machine: entering the state shows the screen,
/// leaving it hides the screen. A state the machine passes through within one evaluation shows nothing.
/// Subclasses override `ShowScreen` to fill the screen before (or instead of) showing it.
template <class T>
class MenuScreenBehavior : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override {
        animator.Evaluate(0);
        if (animator.CurrentState(layer).fullPathHash != state.fullPathHash) return;
        engine::World& world = animator.GetWorld();
        if (world.ActiveScene().BuildIndex() == MenuSceneIndex) {
            ShowScreenIfHidden();
            return;
        }
        sceneLoaded_ = world.SceneLoaded().Subscribe([this](engine::Scene*) {
            sceneLoaded_.Reset();
            ShowScreenIfHidden();
        });
        world.LoadScene(MenuSceneIndex);
    }
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override {
        static_cast<void>(animator), static_cast<void>(state), static_cast<void>(layer);
        if (UI::Screen<T>::IsScreenVisible()) UI::Screen<T>::HideScreen();
    }

    /// Shows the screen when it is not visible yet.
    void ShowScreenIfHidden() {
        if (!UI::Screen<T>::IsScreenVisible()) ShowScreen();
    }

protected:
    /// Shows T; the default of every navigated screen.
    virtual void ShowScreen() { UI::Screen<T>::ShowScreen(); }

private:
    kit::Subscription sceneLoaded_;
};

} // namespace client
