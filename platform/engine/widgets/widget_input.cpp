/*
 * Turns mouse, touch and keyboard state into calls on widgets. Each update lays the canvases out,
 * feeds pointers through `Down`, `Move` and `Up`, and handles keys last. A press is kept per
 * pointer id from `Down` to `Up` and remembers the widget that took it, the nearest scroll view
 * and whichever of them is being dragged. Hover and keyboard focus are held separately, one widget
 * each. Searches for what lies under a pointer run against the drawing order, so the topmost
 * canvas answers first.
 */
#include "platform/engine/widgets/widget_input.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/panel.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/world.h"

#include <array>
#include <utility>

namespace engine {

namespace {

bool WithinOrBelow(const Object& object, const Object& ancestor) {
    return &object == &ancestor || object.IsChildOf(ancestor);
}

} // namespace

WidgetInput* WidgetInput::Find(const World& world) {
    return world.FindFirst<WidgetInput>();
}

// Creates the object on first use; being kept across scenes, it is found again after a scene
// change.
WidgetInput& WidgetInput::Of(World& world) {
    if (auto* existing = Find(world)) return *existing;
    Object& object = world.CreateObject("Widget input");
    world.KeepAcrossScenes(object);
    return object.AddComponent<WidgetInput>();
}

void WidgetInput::OnCreate() {
    // Presses begun before a scene load are dropped, so a later release cannot click anything on
    // their behalf.
    Listen(GetWorld().SceneLoaded(), [this](Scene*) { CancelPresses(); });
}

void WidgetInput::CancelPresses() {
    // The map is emptied before the callbacks run, so one that starts or ends a press does not
    // disturb this loop.
    for (auto& [id, press] : std::exchange(presses_, {})) {
        if (Widget* target = press.target.Get()) target->OnPointerCancel();
        // For widgets that drag at once, target and drag are the same widget, which must be
        // cancelled just once.
        if (Widget* drag = press.drag.Get(); drag && drag != press.target.Get()) drag->OnPointerCancel();
    }
}

void WidgetInput::LayOut() {
    const SceneCamera* camera = SceneCamera::Main(GetWorld());
    for (UiCanvas* canvas : CanvasesInOrder(GetWorld())) canvas->Layout(screenSize_, camera);
}

const WidgetNode* WidgetInput::Hit(glm::vec2 point, UiCanvas** canvas) const {
    auto canvases = CanvasesInOrder(GetWorld());
    for (auto found = canvases.rbegin(); found != canvases.rend(); ++found) {
        if (const WidgetNode* node = (*found)->HitTest(point)) {
            if (canvas) *canvas = *found;
            return node;
        }
    }
    return nullptr;
}

Widget* WidgetInput::WidgetAt(glm::vec2 point) const {
    const WidgetNode* node = Hit(point, nullptr);
    return node ? node->widget.Get() : nullptr;
}

// Climbs from the widget hit towards the canvas's object, so a pointer over a label inside a
// button finds the button. A widget qualifies only if it was laid out on this canvas as
// interactable.
Widget* WidgetInput::PressableAt(glm::vec2 point) const {
    UiCanvas* canvas = nullptr;
    const WidgetNode* node = Hit(point, &canvas);
    for (Object* object = node ? &node->widget->GetObject() : nullptr; object; object = object->Parent()) {
        for (Widget* widget : object->GetComponents<Widget>()) {
            const WidgetNode* own = canvas->NodeOf(*widget);
            if (widget->IsEnabled() && own && own->place.interactable && widget->TakesPointer()) return widget;
        }
        if (object == &canvas->GetObject()) break;
    }
    return nullptr;
}

void WidgetInput::Hover(Widget* widget) {
    Widget* old = hovered_.Get();
    if (old == widget) return;
    // Stored before the callbacks, so code they run already sees the new widget; `Focus` keeps the
    // same order.
    hovered_ = widget;
    if (old) old->OnHover(false);
    if (widget) widget->OnHover(true);
}

void WidgetInput::Focus(Widget* widget) {
    Widget* old = focus_.Get();
    if (old == widget) return;
    focus_ = widget;
    if (old) old->OnKeyboardFocus(false);
    if (widget) widget->OnKeyboardFocus(true);
}

bool WidgetInput::PressPopup(glm::vec2 point) {
    auto canvases = CanvasesInOrder(GetWorld());
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas)
        for (const WidgetNode& node : (*canvas)->Nodes()) {
            Widget* widget = node.widget.Get();
            if (!widget) continue;
            if (auto popup = widget->PopupRect(); popup && popup->Contains(point)) {
                widget->OnPopupPress(point);
                return true;
            }
        }
    return false;
}

void WidgetInput::ClosePopupsExcept(const Object* keep) {
    for (UiCanvas* canvas : CanvasesInOrder(GetWorld()))
        for (const WidgetNode& node : canvas->Nodes()) {
            Widget* widget = node.widget.Get();
            if (!widget || !widget->PopupRect()) continue;
            // A pop-up stays open when the press landed on its own widget's object or a
            // descendant, leaving that widget to handle the press itself.
            if (keep && WithinOrBelow(*keep, widget->GetObject())) continue;
            widget->ClosePopup();
        }
}

PointerEvent WidgetInput::EventFor(int id, const Press& press, glm::vec2 point) const {
    // The delta is measured from `press.last`, so callers must build the event before moving
    // `last` on.
    return {id, point, point - press.last, press.pressPosition};
}

void WidgetInput::Down(int id, glm::vec2 point) {
    // A pop-up swallows the press: nothing is recorded for this pointer, and the focus stays where
    // it was.
    if (PressPopup(point)) return;
    UiCanvas* canvas = nullptr;
    const WidgetNode* node = Hit(point, &canvas);
    Object* hit = node ? &node->widget->GetObject() : nullptr;
    ClosePopupsExcept(hit);

    Press press;
    press.pressPosition = press.last = point;
    press.canvas = canvas;
    // One climb finds both roles, the nearest widget that takes the press and the nearest that
    // scrolls, so a button in a list can be pressed and the list still dragged from it.
    for (Object* object = hit; object; object = object->Parent()) {
        for (Widget* widget : object->GetComponents<Widget>()) {
            const WidgetNode* own = canvas->NodeOf(*widget);
            if (!widget->IsEnabled() || !own || !own->place.interactable) continue;
            if (!press.target && widget->TakesPointer()) press.target = widget;
            if (!press.scroll && widget->Scrolls()) press.scroll = widget;
        }
        if (object == &canvas->GetObject()) break;
    }
    Widget* target = press.target.Get();
    // Pressing anything that does not take the keyboard, empty space included, ends text entry.
    Focus(target && target->TakesKeyboard() ? target : nullptr);
    // With `drag` already set, `Move` never reaches the scroll view's takeover, so a slider inside
    // a list keeps its pointer.
    if (target && target->DragsAtOnce()) press.drag = target;
    presses_[id] = press;
    if (target) target->OnPointerDown(EventFor(id, press, point));
}

void WidgetInput::Move(int id, glm::vec2 point) {
    auto found = presses_.find(id);
    // Mouse moves arrive without a button held too; they have no press and end here.
    if (found == presses_.end()) return;
    Press& press = found->second;
    if (point == press.last) return;
    const PointerEvent event = EventFor(id, press, point);
    press.last = point;
    if (Widget* drag = press.drag.Get()) return drag->OnDrag(event);
    Widget* scroll = press.scroll.Get();
    if (!scroll) return;
    // The threshold is in reference units: a value of 10 on a canvas at scale 2 lets the pointer
    // stray 20 pixels before the scroll view takes over.
    const float scale = press.canvas ? press.canvas->ScaleFor(screenSize_) : 1.0f;
    if (glm::length(point - press.pressPosition) <= dragThreshold * scale) return;
    if (Widget* target = press.target.Get()) target->OnPointerCancel();
    // Clearing the target means the release later brings it neither `OnPointerUp` nor a click.
    press.target = nullptr;
    press.drag = scroll;
    scroll->OnPointerDown(event);
    // The first drag covers the whole way from the press, so the distance spent below the
    // threshold is not lost: pressed at 100, seen at 104 and then at 112, it reports 12, not 8.
    scroll->OnDrag({id, point, point - press.pressPosition, press.pressPosition});
}

void WidgetInput::Up(int id, glm::vec2 point, bool cancelled) {
    auto found = presses_.find(id);
    if (found == presses_.end()) return;
    const Press press = found->second;
    // Removed before the callbacks, which may start or cancel presses; the copy above stays valid.
    presses_.erase(found);
    const PointerEvent event = EventFor(id, press, point);
    Widget* target = press.target.Get();
    if (Widget* drag = press.drag.Get(); drag && drag != target) drag->OnPointerUp(event);
    if (!target) return;
    target->OnPointerUp(event);
    // The handle is checked again because `OnPointerUp` may have destroyed the widget. A cancelled
    // touch still gets its `OnPointerUp`, but no click.
    if (cancelled || !press.target || !target->IsActiveAndEnabled()) return;
    Widget* under = WidgetAt(point);
    // The release must land on the target's object or a descendant; sliding off a button before
    // letting go does not click it.
    if (under && WithinOrBelow(under->GetObject(), target->GetObject())) target->OnClick(event);
}

void WidgetInput::Wheel(glm::vec2 point, glm::vec2 notches) {
    UiCanvas* canvas = nullptr;
    const WidgetNode* node = Hit(point, &canvas);
    for (Object* object = node ? &node->widget->GetObject() : nullptr; object; object = object->Parent()) {
        for (Widget* widget : object->GetComponents<Widget>())
            if (widget->IsEnabled() && widget->Scrolls()) return widget->OnScroll(notches);
        if (object == &canvas->GetObject()) return;
    }
}

bool WidgetInput::AnyPopupOpen() const {
    for (UiCanvas* canvas : CanvasesInOrder(GetWorld()))
        for (const WidgetNode& node : canvas->Nodes())
            if (const Widget* widget = node.widget.Get(); widget && widget->PopupRect()) return true;
    return false;
}

void WidgetInput::Escape() {
    // An open list (a drop-down's choices) closes first, as a press beside it would.
    if (AnyPopupOpen()) return ClosePopupsExcept(nullptr);
    auto canvases = CanvasesInOrder(GetWorld());
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<WidgetNode>& nodes = (*canvas)->Nodes();
        // Goes from the topmost node down. Children are drawn after their parents, so an Escape
        // button inside a dialog is met before the dialog itself.
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            Widget* widget = node->widget.Get();
            if (!widget || !widget->IsActiveAndEnabled() || node->alpha <= 0) continue;
            // An open dialog keeps the key from what lies beneath it; one that closes on its backdrop closes.
            if (auto* modal = dynamic_cast<Modal*>(widget)) {
                if (modal->closeOnBackdrop) modal->Close();
                return;
            }
            auto* button = dynamic_cast<Button*>(widget);
            if (!button || !button->escapePresses) continue;
            // A greyed Back keeps the key too: the screen beneath is not the one shown.
            if (node->place.interactable) button->Click();
            return;
        }
    }
}

void WidgetInput::Keys() {
    Widget* focused = focus_.Get();
    // A focused widget that was switched off loses the keyboard first, so Escape in this same
    // frame goes to the interface instead.
    if (focused && !focused->IsActiveAndEnabled()) {
        Focus(nullptr);
        focused = nullptr;
    }
    if (!focused) {
        if (GetWorld().GetInput().GetKeyDown(Key::Escape)) Escape();
        return;
    }
    const Input& input = GetWorld().GetInput();
    if (!input.TextTyped().empty()) focused->OnText(input.TextTyped());
    constexpr std::array keys{Key::Backspace, Key::Delete, Key::Return, Key::Escape, Key::Left, Key::Right};
    // Focus is checked for each key, since handling the text or an earlier key may have given it
    // up.
    for (Key key : keys)
        if (input.GetKeyDown(key) && focus_.Get()) focus_->OnKey(key);
}

void WidgetInput::Update() {
    // Comes first, so pointers are tested against this frame's rectangles.
    LayOut();
    const Input& input = GetWorld().GetInput();
    if (!input.IsPhone()) {
        const glm::vec2 mouse = FromInput(input.MousePosition());
        if (input.GetMouseButtonDown(MouseButton::Left))
            Down(MousePointerId, mouse);
        else
            Move(MousePointerId, mouse);
        // Handled after the press, so a click that goes down and up within one frame still counts.
        if (input.GetMouseButtonUp(MouseButton::Left)) Up(MousePointerId, mouse, false);
        if (input.MouseScrollDelta() != glm::vec2(0)) Wheel(mouse, input.MouseScrollDelta());
        Hover(PressableAt(mouse));
    }
    for (const Touch& touch : input.Touches()) {
        const glm::vec2 point = FromInput(touch.position);
        switch (touch.phase) {
        case TouchPhase::Began:
            Down(touch.id, point);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Move(touch.id, point);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            // Delivers the last stretch of movement first; if that crosses the drag threshold, the
            // touch ends as a scroll and not as a click.
            Move(touch.id, point);
            Up(touch.id, point, touch.phase == TouchPhase::Cancelled);
            break;
        }
    }
    // Follows the pointers, so text typed in the frame of a press goes to the newly focused
    // widget.
    Keys();
}

} // namespace engine
