#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace client {

/// Where the menus' screen templates are read from; set once at start-up, before a screen is built on demand.
class ScreenTemplates {
public:
    static void SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }
    /// Builds the template `file` under the main canvas (a new root without one) and activates it. Returns
    /// null, with an error logged, when the template cannot be built or no folder was set.
    static engine::Object* InstantiateOnCanvas(engine::World& world, std::string_view file);

private:
    static std::filesystem::path& Folder();
};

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
