#pragma once

#include "platform/engine/data/field_table.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"

#include <boost/describe.hpp>

#include <typeinfo>
#include <utility>
#include <vector>

namespace client::UI {

/// The base of every menu screen: a component whose visuals live under `panel`. A screen is visible exactly
/// when the panel's own active flag is set; its parents are not consulted. Screens are shown and hidden by
/// the navigation state machine (`MenuScreenBehavior`) or directly through the static operations of `Screen`.
class ScreenBase : public engine::Component {
public:
    engine::Handle<engine::Object> panel; ///< Holds the screen's visuals; every screen has one.
    BOOST_DESCRIBE_CLASS(ScreenBase, (), (panel), (), ())

    /// Whether the screen agrees to be shown now; a refusal keeps it hidden and silent.
    virtual bool VerifyCanShow() { return true; }
    /// Called after the panel was activated; `first` on the first show of the class since its last reset.
    virtual void OnShowScreen(bool first) { static_cast<void>(first); }
    /// Called after the panel was deactivated; `first` on the first hide of the class since its last reset.
    virtual void OnHideScreen(bool first) { static_cast<void>(first); }
    virtual void ShowScreenInstance() = 0;
    virtual void HideScreenInstance() = 0;
    /// Called by `DestroyScreen` before the screen's object goes.
    virtual void OnScreenDestroy() {}
    /// Puts the screen back as it was made: hidden, with its first-show and first-hide flags set.
    virtual void ResetScreenToStartState(bool cascade) { static_cast<void>(cascade); }

    /// The panel's own active flag (false without a panel).
    bool IsScreenInstanceVisible() const {
        const engine::Object* object = panel.Get();
        return object && object->ActiveSelf();
    }

protected:
    void SetPanelActive(bool active) {
        if (engine::Object* object = panel.Get()) object->SetActive(active);
    }
};

/// A screen class with at most one live instance, reached through static operations named for the class T
/// (the class that derives from `Screen<T>`). A newer instance replaces an older one, which is destroyed. The
/// first-show and first-hide flags belong to the class and outlive its instances; only a reset sets them.
/// Main thread only.
template <class T>
class Screen : public ScreenBase {
public:
    BOOST_DESCRIBE_CLASS(Screen, (ScreenBase), (), (), ())

    /// The live screen of class T, or null (also once its object is destroyed).
    static T* Instance() { return instance_.Get(); }
    /// An instance exists and its panel is active.
    static bool IsScreenVisible() {
        const T* screen = Instance();
        return screen && screen->IsScreenInstanceVisible();
    }

    /// Shows the instance unless it refuses, and tells it with `OnShowScreen`; without an instance it warns.
    static void ShowScreen() {
        T* screen = Instance();
        if (!screen) {
            engine::Logger::Warn(
                kit::Format("Called {0}.ShowScreen when Instance == null", engine::detail::TypeNameOf(typeid(T))));
            return;
        }
        if (!screen->VerifyCanShow()) return;
        if (!screen->IsScreenInstanceVisible()) engine::Logger::Info(kit::Format("Show {0}", screen->Type().Name()));
        screen->SetPanelActive(true);
        const bool first = std::exchange(firstShow_, false);
        screen->OnShowScreen(first);
    }
    /// Shows or hides the screen when its visibility differs from `show`; otherwise does nothing at all.
    static void ShowScreen(bool show) {
        if (IsScreenVisible() == show) return;
        if (show)
            ShowScreen();
        else
            HideScreen();
    }
    /// Hides the instance and tells it with `OnHideScreen`; without an instance it does nothing.
    static void HideScreen() {
        T* screen = Instance();
        if (!screen) return;
        if (screen->IsScreenInstanceVisible()) engine::Logger::Info(kit::Format("Hide {0}", screen->Type().Name()));
        screen->SetPanelActive(false);
        const bool first = std::exchange(firstHide_, false);
        screen->OnHideScreen(first);
    }
    static void ToggleScreen() {
        if (IsScreenVisible())
            HideScreen();
        else
            ShowScreen();
    }
    /// Tells the instance with `OnScreenDestroy`, destroys its object and forgets it; without one, nothing.
    static void DestroyScreen() {
        T* screen = Instance();
        if (!screen) return;
        screen->OnScreenDestroy();
        screen->GetWorld().Destroy(screen->GetObject());
        instance_ = nullptr;
    }

    void ShowScreenInstance() override { ShowScreen(); }
    void HideScreenInstance() override { HideScreen(); }
    void ToggleScreenInstance() { ToggleScreen(); }

    /// Sets both first flags and hides the screen; with `cascade`, resets (without cascading) every other
    /// screen on this object and its active descendants.
    void ResetScreenToStartState(bool cascade) override {
        // Nested screens are gathered first: those under the panel stop being active once it hides.
        std::vector<ScreenBase*> nested;
        if (cascade) nested = GetObject().template GetComponentsInChildren<ScreenBase>();
        firstShow_ = true;
        firstHide_ = true;
        HideScreen();
        for (ScreenBase* screen : nested)
            if (screen != this && !screen->IsDestroyed()) screen->ResetScreenToStartState(false);
    }

protected:
    /// The creation step: replaces an older instance of the class, registers this one and resets it.
    /// Screens that extend it call this first.
    virtual void OnScreenCreate() {
        if (T* older = Instance(); older && older != this) {
            older->GetObject().SetActive(false);
            older->GetWorld().Destroy(older->GetObject());
        }
        instance_ = static_cast<T*>(this);
        ResetScreenToStartState(false);
    }
    void OnCreate() override { OnScreenCreate(); }

protected:
    // Screens may share an intermediate base template between the class and Screen<T>, so the class's own
    // bases build it, not only the class.
    Screen() = default; // NOLINT(bugprone-crtp-constructor-accessibility)

private:
    inline static engine::Handle<T> instance_;
    inline static bool firstShow_ = true;
    inline static bool firstHide_ = true;
};

} // namespace client::UI
