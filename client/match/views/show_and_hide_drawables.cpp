/*
 * Switches the drawables of an object and its descendants on or off by a recursive walk, while the
 * object itself stays active. Set starts the walk only when the state changes.
 */
#include "client/match/views/show_and_hide_drawables.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/drawable.h"
#include "platform/engine/widgets/ui_canvas.h"

namespace client {
namespace {

void SetBelow(engine::Object& object, const std::string& keep, bool shown, bool top) {
    // Tested before anything else, so a match leaves out its whole subtree, the starting object
    // included. An empty keep matches nothing, not even an object without a name.
    if (!keep.empty() && object.Name() == keep) return;
    for (engine::Drawable* drawable : object.GetComponents<engine::Drawable>()) drawable->SetEnabled(shown);
    for (engine::Object* child : object.Children()) {
        // The panels over a hero (damage numbers, lives, power-ups) would show where a hidden hero stands.
        if (top && child->GetComponent<engine::UiCanvas>() != nullptr) {
            // Applies to direct children only; a canvas further down is walked like any other
            // object.
            child->SetActive(shown);
            continue;
        }
        SetBelow(*child, keep, shown, false);
    }
}

} // namespace

ShowHide& ShowAndHideDrawables::On(engine::Object& object) {
    if (auto* existing = object.GetComponent<ShowHide>()) return *existing;
    return object.AddComponent<ShowAndHideDrawables>();
}

void ShowAndHideDrawables::Set(bool shown) {
    // Repeated calls end here, so a drawable added while hidden is not switched off by another
    // Hide.
    if (shown == shown_) return;
    shown_ = shown;
    SetBelow(GetObject(), keep, shown, true);
}

void RegisterShowAndHideDrawables() {
    static const bool registered = [] {
        engine::ComponentTypes::Register<ShowAndHideDrawables>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
