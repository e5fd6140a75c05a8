#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/meta/progression/screen_templates.h"

#include <string>
#include <utility>

namespace client {

/// A navigated screen that need not stand in the menu scene: when its state is entered and no live screen of
/// class T exists, `instantiateIfMissing` is built under the main canvas first. Screens that destroy
/// themselves when done (the end-of-match screens) come back fresh at the next match's end.
template <class T>
class OnDemandScreenBehavior : public MenuScreenBehavior<T> {
public:
    /// The screen's template file; empty builds nothing.
    std::string instantiateIfMissing;

    explicit OnDemandScreenBehavior(std::string templateFile) : instantiateIfMissing(std::move(templateFile)) {}

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override {
        world_ = &animator.GetWorld();
        MenuScreenBehavior<T>::OnStateEnter(animator, state, layer);
    }

protected:
    /// The live screen, built from the template when there is none; null when neither exists.
    T* InstantiateIfMissing() {
        if (T* live = T::Instance()) return live;
        if (instantiateIfMissing.empty() || !world_) return nullptr;
        ScreenTemplates::InstantiateOnCanvas(*world_, instantiateIfMissing);
        return T::Instance();
    }

private:
    engine::World* world_ = nullptr;
};

} // namespace client
