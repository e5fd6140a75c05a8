/*
 * Builds the gauges over a hero and keeps them in step with the simulation. AddResourceGauges
 * makes one world-space panel, and AddBar puts a bar and its view on it for each kind of pool.
 * Every update the view asks Pool for the remaining amount and the maximum, read from the current
 * simulation frame, and hands them to the slider that GaugeBar draws. A view without a usable pool
 * hides its bar through the ShowHide on its own object.
 */
#include "client/match/views/resource_views.h"

#include "client/foundation/show_hide.h"
#include "client/match/views/canvas_face_camera.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/hsv.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/gpu/canvas.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/world.h"
#include "sim/behaviours/brushes.h"
#include "sim/behaviours/resources.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

/// One bar of the gauge panel, its pool chosen by the view type V, in colour `fill`.
template <class V>
void AddBar(engine::Object& panel, const char* name, glm::vec2 offset, glm::vec4 fill) {
    engine::World& world = panel.GetWorld();
    engine::Object& holder = world.CreateObject(name, &panel);
    auto& place = holder.AddComponent<engine::RectTransform>();
    place.size = {120, 14};
    place.offset = offset;
    // SetShown looks for a ShowHide on the view's own object, so this one must sit on the holder
    // beside the view; the plate and the bar each carry one for it to delegate to.
    holder.AddComponent<ShowAndHideByDelegatingToChildren>();
    // A dark rim behind the bar, in the plum of the game's panels.
    engine::Object& plate = world.CreateObject("Plate", &holder);
    // Six units more than the bar in width and height, which leaves 3 units of rim on each side.
    plate.AddComponent<engine::RectTransform>().size = {126, 20};
    auto& image = plate.AddComponent<engine::ImageView>();
    image.cornerRadius = 6;
    image.colour.w = 0.8f;
    auto& hsv = plate.AddComponent<HSV>();
    hsv.H = 0.78f;
    hsv.S = 0.45f;
    hsv.V = 0.16f;
    plate.AddComponent<ShowAndHideWithEnableAndDisable>();
    engine::Object& bar = world.CreateObject("Bar", &holder);
    bar.AddComponent<engine::RectTransform>().size = {120, 14};
    auto& gauge = bar.AddComponent<GaugeBar>();
    gauge.fill = fill;
    gauge.interactable = false;
    bar.AddComponent<ShowAndHideWithEnableAndDisable>();
    // Setting the slider here spares the view its search among the children.
    holder.AddComponent<V>().slider = &gauge;
}

} // namespace

void GaugeBar::Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) {
    engine::Canvas& canvas = painter.GetCanvas();
    const engine::Rect& rect = place.rect;
    const float radius = rect.size.y / 2;
    // Moving the corner by 1.5 and growing the size by 3 keeps the back centred on the bar. At a
    // scale of 2 it reaches 3 further out on each side, and its corner radius grows by the same 3,
    // so the border is equally wide all round.
    canvas.DrawRoundedRect({rect.position - glm::vec2(1.5f * place.scale), rect.size + glm::vec2(3 * place.scale)},
                           radius + 1.5f * place.scale, back);
    const float share = DrawnFraction();
    // An empty gauge draws its back alone.
    if (share > 0) canvas.DrawRoundedRect({rect.position, {rect.size.x * share, rect.size.y}}, radius, fill);
}

void ResourceView::Update() {
    // Repeated every update until a slider turns up, so one added later is still found.
    if (slider.Get() == nullptr) slider = GetObject().GetComponentInChildren<engine::Slider>();
    const auto pool = Pool();
    engine::Slider* bar = slider.Get();
    // The negated comparison also catches a maximum that is NaN, which a test for <= 0 would let
    // through; the clamp below therefore gets a lower bound that is not above its upper one.
    if (!pool || bar == nullptr || !(pool->second > 0) || !std::isfinite(pool->first)) {
        SetShown(false);
        return;
    }
    bar->maxValue = pool->second;
    // The bar stays within its range whatever the simulation reports: 130 left of 100 shows as
    // 100, and -5 shows as 0.
    bar->SetValue(std::clamp(pool->first, 0.0f, pool->second), false);
    SetShown(true);
}

void ResourceView::SetShown(bool shown) {
    // Update calls this every frame, and only a change reaches the ShowHide. Because shown_ starts
    // true, a view whose pool is there from the beginning never calls Show, so its object has to
    // start out visible.
    if (shown == shown_) return;
    shown_ = shown;
    auto* showHide = GetObject().GetComponent<ShowHide>();
    if (showHide == nullptr) return;
    if (shown)
        showHide->Show();
    else
        showHide->Hide();
}

// The maximum comes from the slot's template and the remaining amount from its state entity. A
// slot that lacks either is passed over, and the first complete one is used.
std::optional<std::pair<float, float>> FPResourceView::Pool() {
    sim::Entity* entity = Viewed();
    if (entity == nullptr) return std::nullopt;
    for (sim::Behavior* slot : sim::Components<sim::FPResource>(entity)) {
        const auto* pool = dynamic_cast<const sim::FPResource*>(slot->Template());
        const auto* state = sim::CastTo<sim::Behavior_FPResource>(sim::Frame::Current->GetEntity(slot->state));
        if (pool != nullptr && state != nullptr)
            return std::pair{state->Fields.remaining.AsFloat(), pool->max.AsFloat()};
    }
    return std::nullopt;
}

// Works as the FPResource version does, on InvisibilityResource slots: with several pools, the
// first complete one is shown.
std::optional<std::pair<float, float>> InvisibilityResourceView::Pool() {
    sim::Entity* entity = Viewed();
    if (entity == nullptr) return std::nullopt;
    for (sim::Behavior* slot : sim::Components<sim::InvisibilityResource>(entity)) {
        const auto* pool = dynamic_cast<const sim::InvisibilityResource*>(slot->Template());
        const auto* state =
            sim::CastTo<sim::Behavior_InvisibilityResource>(sim::Frame::Current->GetEntity(slot->state));
        if (pool != nullptr && state != nullptr)
            return std::pair{state->Fields.remaining.AsFloat(), pool->max.AsFloat()};
    }
    return std::nullopt;
}

void RegisterResourceViews() {
    // The initialiser of a function's static runs on the first call only, so later calls register
    // nothing again.
    static const bool registered = [] {
        engine::ComponentTypes::Register<GaugeBar>();
        engine::ComponentTypes::Register<FPResourceView>();
        engine::ComponentTypes::Register<InvisibilityResourceView>();
        engine::ComponentTypes::Register<CanvasFaceCamera>();
        return true;
    }();
    static_cast<void>(registered);
}

void AddResourceGauges(engine::Object& heroView) {
    // The panel's name marks a view that already has its gauges, so a second call adds nothing.
    // The name here and the one given to CreateObject must stay the same.
    if (heroView.Find("Gauges") != nullptr) return;
    engine::World& world = heroView.GetWorld();
    engine::Object& panel = world.CreateObject("Gauges", &heroView);
    // Under the health bar that the match overlay draws above the head.
    panel.local.position = {0, 2.15f, 0};
    auto& canvas = panel.AddComponent<engine::UiCanvas>();
    canvas.space = engine::CanvasSpace::World;
    // At this scale the 140 by 40 panel measures 1.4 by 0.4 metres, and a bar 1.2 metres across.
    canvas.metresPerUnit = 0.01f;
    panel.AddComponent<engine::RectTransform>().size = {140, 40};
    panel.AddComponent<CanvasFaceCamera>();
    AddBar<FPResourceView>(panel, "Guard gauge", {0, 0}, {0.98f, 0.82f, 0.35f, 1});
    // Set 18 units from the guard bar, which leaves 4 units between two bars of height 14.
    AddBar<InvisibilityResourceView>(panel, "Dusk gauge", {0, -18}, {0.62f, 0.5f, 1.0f, 1});
}

} // namespace client
