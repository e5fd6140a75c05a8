/*
 * Drives the overlay above a hero in two separate paths. Update refills the progress rings from
 * the current simulation frame and then settles whether this nameplate gives way, which it works
 * out by measuring the plates of the canvases in the shared active list. ClampToScreen and
 * ResetPosition are called from outside and move, scale and fade the canvas as a whole; both do
 * nothing useful until Start has recorded the resting position. The rectangle helpers at the end
 * supply the world corners that the clamping projects back onto the viewport, through one static
 * array that each call overwrites.
 */
#include "client/modes/combat/character_top_canvas.h"

#include "client/match/local_player_queries.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/widget.h"
#include "platform/engine/world.h"
#include "sim/behaviours/bomb.h"
#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

/// The object's own widget group, added when its template has none.
engine::WidgetGroup& GroupOf(engine::Object& object) {
    auto* group = object.GetComponent<engine::WidgetGroup>();
    return group != nullptr ? *group : object.AddComponent<engine::WidgetGroup>();
}

const engine::SceneCamera* MainCamera() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? engine::SceneCamera::Main(*world) : nullptr;
}

/// The screen in pixels; the projection's aspect ratio comes from it.
glm::vec2 ScreenSize() {
    engine::World* world = engine::World::Current();
    const glm::vec2 size = world != nullptr ? glm::vec2(world->ScreenSize()) : glm::vec2(0);
    // The 16 by 9 stand-by size keeps the divisions in ViewportOf and Aspect away from zero while
    // there is no world or its screen has no area.
    return size.x > 0 && size.y > 0 ? size : glm::vec2(16, 9);
}

/// Where a world position falls on the main camera's viewport, (0, 0) to (1, 1); none without a camera or behind it.
std::optional<glm::vec2> ViewportOf(glm::vec3 position) {
    const engine::SceneCamera* camera = MainCamera();
    if (camera == nullptr) return std::nullopt;
    const glm::vec2 size = ScreenSize();
    const auto screen = camera->WorldToScreen(position, size);
    if (!screen) return std::nullopt;
    return glm::vec2(screen->x, screen->y) / size;
}

float Aspect() {
    const glm::vec2 size = ScreenSize();
    return size.x / size.y;
}

// Raises `best` to `ratio` when that is larger. Non-finite ratios are dropped because a NaN stored
// first would make every later comparison false and stay the best.
void Keep(std::optional<float>& best, std::optional<float> ratio) {
    if (ratio && std::isfinite(*ratio) && (!best || *ratio > *best)) best = ratio;
}

} // namespace

std::array<glm::vec3, 4> UiRectExtensions::corners{};
// The order is that of enabling, and YieldNameplate lists plates in it, so canvases comparing the
// same equally deep plates settle the tie the same way.
std::vector<engine::Handle<CharacterTopCanvasUpdater>> CharacterTopCanvasUpdater::active_;

// Records the resting position before any clamping can move the canvas. The name and the health
// bar get groups of their own so that YieldNameplate can fade them separately from `canvasGroup`,
// which ClampToScreen writes.
void CharacterTopCanvasUpdater::Start() {
    initialLocalPosition = GetObject().local.position;
    rectTransform = GetObject().GetComponent<engine::RectTransform>();
    canvasGroup = GetObject().GetComponent<engine::WidgetGroup>();
    if (engine::Text* text = nameplate.Get()) nameplateGroup_ = &GroupOf(text->GetObject());
    if (HealthBar* bar = healthBar.Get()) healthBarGroup_ = &GroupOf(bar->GetObject());
}

void CharacterTopCanvasUpdater::OnEnable() {
    // Handles whose canvas died without being disabled are swept out here, which keeps the static
    // list from growing from one world to the next.
    std::erase_if(active_, [](const auto& canvas) { return canvas.Get() == nullptr; });
    active_.emplace_back(this);
}

void CharacterTopCanvasUpdater::OnDisable() {
    std::erase_if(active_, [this](const auto& canvas) { return canvas.Get() == nullptr || canvas.Get() == this; });
}

void CharacterTopCanvasUpdater::Update() {
    // An empty ratio is passed on as it is when the hero is not busy, so the ring itself decides
    // how to show "no progress".
    if (CircleFillIndicator* ring = reviveIndicator.Get()) ring->SetFillRatio(ReviveProgress());
    if (CircleFillIndicator* ring = bombPlantIndicator.Get()) ring->SetFillRatio(BombPlantProgressRatio());
    if (CircleFillIndicator* ring = bombDefuseIndicator.Get()) ring->SetFillRatio(BombDefuseProgressRatio());
    YieldNameplate();
}

// A greedy pass from near to far in which hidden plates no longer block others. With A at depth
// 0.2, B at 0.3 overlapping A, and C at 0.4 overlapping only B, A stays, B yields, and C stays
// because B is already hidden.
void CharacterTopCanvasUpdater::YieldingNameplates(const std::vector<NameplatePlace>& plates,
                                                   std::vector<bool>& yields) {
    static std::vector<std::size_t> order;
    order.resize(plates.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // std::sort is not stable, so the index breaks ties; otherwise two equally deep plates
        // could swap places between calls and flicker.
        return plates[a].depth != plates[b].depth ? plates[a].depth < plates[b].depth : a < b;
    });
    yields.assign(plates.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const engine::Rect& rect = plates[order[k]].rect;
        // The loop must stop at the first overlap: the assignment below would otherwise let a
        // later plate that does not overlap turn the answer back to false.
        for (std::size_t nearer = 0; nearer < k && !yields[order[k]]; ++nearer) {
            if (yields[order[nearer]]) continue;
            const engine::Rect overlap = rect.Intersection(plates[order[nearer]].rect);
            // Both sides must be positive, so plates that only share an edge do not count as
            // overlapping.
            yields[order[k]] = overlap.size.x > 0 && overlap.size.y > 0;
        }
    }
}

std::optional<CharacterTopCanvasUpdater::NameplatePlace>
CharacterTopCanvasUpdater::Nameplate(const engine::SceneCamera& camera) const {
    const engine::Text* text = nameplate.Get();
    const engine::Object* parent = GetObject().Parent();
    if (text == nullptr || parent == nullptr || text->text.empty()) return std::nullopt;
    const auto* transform = text->GetObject().GetComponent<engine::RectTransform>();
    if (transform == nullptr) return std::nullopt;
    // The rectangle spans the whole canvas; the letters, centred in it, are what must not cross.
    engine::Rect rect = transform->LaidOut();
    // Narrows the rectangle to the letters about its centre: 200 wide at x = 100 with letters 80
    // wide becomes 80 wide at x = 160. Text with no drawn size yet keeps the full width.
    const float width = text->DrawnSize().x > 0 ? std::min(rect.size.x, text->DrawnSize().x) : rect.size.x;
    rect.position.x += (rect.size.x - width) / 2;
    rect.size.x = width;
    if (rect.size.x <= 0 || rect.size.y <= 0) return std::nullopt;
    // The bars under the name belong to the plate: a name laid over another hero's bar is as hard to read. They
    // are the health bar and the resource gauges that the hero's view carries under it.
    if (const HealthBar* bar = healthBar.Get(); bar != nullptr && bar->GetObject().ActiveInHierarchy())
        if (const auto* barRect = bar->GetObject().GetComponent<engine::RectTransform>())
            rect = Spanning(rect, barRect->LaidOut());
    // The gauges hang from the hero's view, not from this canvas. When clamping has pulled the
    // canvas away, they are still over the hero and would stretch the plate across the screen
    // between the two.
    const engine::Object* gauges = awayFromHero_ ? nullptr : parent->Find(GaugesName);
    if (gauges != nullptr && gauges->ActiveInHierarchy())
        for (std::size_t i = 0; i < gauges->ChildCount(); ++i) {
            // A gauge counts only while its "Bar" child is shown, yet the area added is the
            // gauge's own rectangle.
            const engine::Object& gauge = gauges->Child(i);
            const engine::Object* drawn = gauge.Find("Bar");
            const auto* gaugeRect = gauge.GetComponent<engine::RectTransform>();
            if (drawn != nullptr && drawn->ActiveInHierarchy() && gaugeRect != nullptr)
                rect = Spanning(rect, gaugeRect->LaidOut());
        }
    // The depth that the view itself gives, as the heroes are drawn: two heroes side by side on the screen stand
    // at the same depth however far each is from the middle of the view.
    const auto seen = camera.WorldToScreen(parent->Position(), ScreenSize());
    // A hero that cannot be projected has no depth to sort by, so its plate neither yields nor
    // makes others yield.
    if (!seen) return std::nullopt;
    return NameplatePlace{rect, seen->z};
}

engine::Rect CharacterTopCanvasUpdater::Spanning(const engine::Rect& a, const engine::Rect& b) {
    if (b.size.x <= 0 || b.size.y <= 0) return a;
    if (a.size.x <= 0 || a.size.y <= 0) return b;
    // For position (0, 0) with size (4, 2) and position (3, 1) with size (5, 5), the corners are
    // (0, 0) and (8, 6), giving size (8, 6).
    const glm::vec2 low = glm::min(a.position, b.position);
    const glm::vec2 high = glm::max(a.position + a.size, b.position + b.size);
    return {low, high - low};
}

// Runs once per canvas per frame and rebuilds the list of plates each time, but changes only this
// hero's alphas. A plate is measured without regard to its alpha, so a faded name still takes part
// and the decision does not flip back as it fades.
void CharacterTopCanvasUpdater::YieldNameplate() {
    engine::WidgetGroup* group = nameplateGroup_.Get();
    const engine::SceneCamera* camera = MainCamera();
    if (group == nullptr || camera == nullptr) return;
    // Static only to reuse their storage between calls; both are refilled before they are read.
    static std::vector<NameplatePlace> plates;
    static std::vector<bool> yields;
    plates.clear();
    std::optional<std::size_t> own;
    // The player's own name never gives way: it counts as the nearest.
    const sim::Character* local = LocalPlayerQueries::LocalCharacter();
    const sim::EntityRef localRef = local != nullptr ? local->_entity._ref : sim::EntityRef{};
    for (const auto& handle : active_) {
        CharacterTopCanvasUpdater* canvas = handle.Get();
        // The active list is shared by all worlds, so canvases of another world are passed over.
        if (canvas == nullptr || &canvas->GetWorld() != &GetWorld()) continue;
        auto place = canvas->Nameplate(*camera);
        if (!place) continue;
        // -1 sorts before any real depth, which runs from 0 to 1. The check against an empty
        // reference keeps canvases without a hero from matching when there is no local player.
        if (localRef != sim::EntityRef{} && canvas->Hero() == localRef) place->depth = -1;
        // Must be taken before the push, while the size is still the index this plate is about to
        // get.
        if (canvas == this) own = plates.size();
        plates.push_back(*place);
    }
    if (own) {
        YieldingNameplates(plates, yields);
        // A frame of 0.03 s moves alpha by 0.03 / 0.15 = 0.2, so a full fade takes five such
        // frames. The clamp absorbs the overshoot of a long frame.
        const float step = GetWorld().Clock().deltaTime / NameplateFadeSeconds;
        group->alpha = std::clamp(group->alpha + (yields[*own] ? -step : step), 0.0f, 1.0f);
    } else {
        // Without a measurable plate there is nothing to yield, so alpha returns to full at once
        // and a name that reappears starts out visible.
        group->alpha = 1;
    }
    // The bars dim with the name but stay in sight: a hero's health counts in a fight.
    const float bars = YieldedBarAlpha + (1 - YieldedBarAlpha) * group->alpha;
    // The bars follow the name's alpha on a shorter range: 0 gives 0.3, 0.5 gives 0.65 and 1 gives
    // 1.
    if (engine::WidgetGroup* barGroup = healthBarGroup_.Get()) barGroup->alpha = bars;
    if (engine::Object* parent = GetObject().Parent())
        if (engine::Object* gauges = parent->Find(GaugesName)) GroupOf(*gauges).alpha = bars;
}

void CharacterTopCanvasUpdater::UpdateName(const std::string& name) {
    if (engine::Text* text = nameplate.Get(); text != nullptr && text->text != name) text->text = name;
}

void CharacterTopCanvasUpdater::UpdateColor(glm::vec4 colour) {
    for (auto* handle : {&reviveIndicator, &bombPlantIndicator, &bombDefuseIndicator})
        if (CircleFillIndicator* ring = handle->Get()) ring->SetColor(colour);
    if (HealthBar* bar = healthBar.Get()) bar->UpdateColor(colour);
}

// An empty reference stands for "no view root"; ReviveProgress and YieldNameplate test for it
// before matching heroes.
sim::EntityRef CharacterTopCanvasUpdater::Hero() {
    const EntityViewRoot* root = entityViewRoot.Get(*this);
    return root != nullptr ? root->EntityRef : sim::EntityRef{};
}

std::optional<float> CharacterTopCanvasUpdater::ReviveProgress() {
    sim::Frame* frame = sim::Frame::Current;
    const sim::EntityRef hero = Hero();
    if (frame == nullptr || hero == sim::EntityRef{}) return std::nullopt;
    std::optional<float> best;
    for (const ResurrectionPointView* view : ResurrectionPointView::All()) {
        const sim::ResurrectionPoint* point = frame->GetResurrectionPoint(view->EntityRef());
        if (point == nullptr) continue;
        // The count comes from simulation state and bounds an array index, so it is held to 0 to 8
        // whatever the frame contains.
        const auto count = std::clamp<std::int32_t>(point->Fields.whoIsActivatingThisCount, 0, 8);
        for (std::int32_t i = 0; i < count; ++i) {
            if (static_cast<sim::EntityRef>(point->Fields.whoIsActivatingThis[i]) != hero) continue;
            Keep(best, view->ActivationRatio());
            // The ratio belongs to the point and not to the activator, so one match per point is
            // enough.
            break;
        }
    }
    return best;
}

const sim::Bomb* CharacterTopCanvasUpdater::GetBombTemplate(sim::EntityRefActiveObject bomb) {
    sim::Frame* frame = sim::Frame::Current;
    sim::ActiveObject* object = frame != nullptr ? frame->GetActiveObject(bomb) : nullptr;
    if (object == nullptr) return nullptr;
    return sim::TemplateOf<sim::Bomb>(sim::BombAccess::StateOf(&object->_entity));
}

// `Input` and `plant` must agree: the class selects which inputs count, while the flag selects
// which part of their state and which of the bomb's times are read.
template <class Input>
std::optional<float> CharacterTopCanvasUpdater::BombInputRatio(bool plant) {
    sim::Frame* frame = sim::Frame::Current;
    const sim::Character* character =
        frame != nullptr ? sim::CastTo<sim::Character>(frame->GetEntity(Hero())) : nullptr;
    if (character == nullptr) return std::nullopt;
    std::optional<float> best;
    for (const sim::Character_Input& input : character->Fields.inputs) {
        // dynamic_cast of a null pointer gives null, so an input whose template does not resolve
        // is skipped along with those of another class.
        if (!input.active || dynamic_cast<const Input*>(input._template.Asset()) == nullptr) continue;
        const sim::EntityRefActiveObject bombRef = plant ? input.state.plantBomb.bomb : input.state.defuseBomb.bomb;
        const kit::NullableFP progress =
            plant ? input.state.plantBomb.progressInSeconds : input.state.defuseBomb.progressInSeconds;
        const sim::Bomb* bomb = GetBombTemplate(bombRef);
        if (bomb == nullptr || !progress.HasValue()) continue;
        const float needed = (plant ? bomb->plantTimeInSeconds : bomb->defuseTimeInSeconds).AsFloat();
        // 1.5 s of progress on a 3 s plant gives 0.5. A bomb with no time set is left out, which
        // also avoids dividing by zero.
        if (needed > 0) Keep(best, progress.Value().AsFloat() / needed);
    }
    return best;
}

std::optional<float> CharacterTopCanvasUpdater::BombPlantProgressRatio() {
    return BombInputRatio<sim::PlantBomb>(true);
}

std::optional<float> CharacterTopCanvasUpdater::BombDefuseProgressRatio() {
    return BombInputRatio<sim::DefuseBomb>(false);
}

float CharacterTopCanvasUpdater::Scaling(glm::vec3 position, float factor) {
    const auto viewport = ViewportOf(position);
    if (!viewport) return 1;
    // Zero on each axis where the point is inside the viewport. At (1.5, 0.5) on a 16 by 9 screen
    // the overflow is (0.5, 0), the distance 0.5 × 16 / 9 = 0.89 and, with factor 2, the scale
    // e^-1.78, about 0.17.
    const glm::vec2 overflow = *viewport - glm::clamp(*viewport, viewportMin, viewportMax);
    const float distance = glm::length(Mul(overflow, glm::vec2(Aspect(), 1)));
    const float scale = std::min(1.0f, std::exp(-distance * factor));
    return std::isfinite(scale) ? scale : 1.0f;
}

glm::vec2 CharacterTopCanvasUpdater::ClampedViewportPosition(const engine::Object& rect, glm::vec3 position) {
    // A position that cannot be projected, such as one behind the camera, is treated as the middle
    // of the viewport.
    glm::vec2 v = ViewportOf(position).value_or(glm::vec2(0.5f));
    const auto low = ViewportOf(UiRectExtensions::WorldMin(rect));
    const auto high = ViewportOf(UiRectExtensions::WorldMax(rect));
    // Measured from the rectangle where it stands now. The absolute value makes the size
    // independent of which way the screen's axes run, and if either corner cannot be projected
    // only the centre is kept inside.
    const glm::vec2 size = low && high ? glm::abs(*high - *low) : glm::vec2(0);
    // With a size of (0.2, 0.1), the centre may range over 0.1 to 0.9 across and 0.05 to 0.95 up,
    // so (1.3, 0.02) becomes (0.9, 0.05).
    v = glm::max(v, viewportMin + size / 2.0f);
    return glm::min(v, viewportMax - size / 2.0f);
}

std::optional<glm::vec3> CharacterTopCanvasUpdater::ViewportPositionToWorldPosition(glm::vec2 viewport, float height) {
    const engine::SceneCamera* camera = MainCamera();
    if (camera == nullptr) return std::nullopt;
    const glm::vec2 size = ScreenSize();
    const engine::Ray ray = camera->ScreenToWorldRay(viewport * size, size);
    // Solves origin.y + t × direction.y = height for t: from y = 10 with direction.y = -0.5 down
    // to height 2, t is 16.
    return ray.origin + ray.direction * ((height - ray.origin.y) / ray.direction.y);
}

void CharacterTopCanvasUpdater::ClampToScreen() {
    engine::Object* parent = GetObject().Parent();
    if (!initialLocalPosition || parent == nullptr) return;
    // World-space canvases are drawn facing the screen at the size their metres give, so the canvas shrinks
    // through its metres per unit and fades through its group.
    const float s = Scaling(parent->Position(), offscreenSizeFalloffFactor);
    if (auto* canvas = GetObject().GetComponent<engine::UiCanvas>()) {
        // The unscaled value is saved once, before the first shrink. Scaling the current value
        // instead would compound from call to call: 0.5, then 0.25, and so on. It has to be set
        // before the placement below, because Fill measures the canvas through it.
        if (!metresPerUnit_) metresPerUnit_ = canvas->metresPerUnit;
        canvas->metresPerUnit = *metresPerUnit_ * s;
    }
    if (engine::WidgetGroup* group = canvasGroup.Get()) group->alpha = s;
    const glm::vec3 wanted = parent->Position() + *initialLocalPosition;
    const auto placed =
        ViewportPositionToWorldPosition(ClampedViewportPosition(GetObject(), wanted), initialLocalPosition->y);
    // Without a camera, or with a NaN result, the canvas stays where it was.
    if (placed && !glm::any(glm::isnan(*placed))) GetObject().SetPosition(*placed);
    // Held at the screen's edge, the canvas has left its hero's gauges behind.
    awayFromHero_ = placed && glm::distance(*placed, wanted) > AwayFromHeroMetres;
}

void CharacterTopCanvasUpdater::ResetPosition() {
    // Cleared ahead of the early return, so the gauges count towards the plate again even if the
    // canvas has not started.
    awayFromHero_ = false;
    if (!initialLocalPosition) return;
    // Before any clamping there is no saved value and the canvas still has its own, so it is left
    // alone.
    if (auto* canvas = GetObject().GetComponent<engine::UiCanvas>(); canvas != nullptr && metresPerUnit_)
        canvas->metresPerUnit = *metresPerUnit_;
    if (engine::WidgetGroup* group = canvasGroup.Get()) group->alpha = 1;
    // Restoring the local position lets the canvas follow its parent again, where ClampToScreen
    // had pinned it to a world position.
    GetObject().local.position = *initialLocalPosition;
}

void UiRectExtensions::Fill(const engine::Object& rect) {
    // A canvas in the world is drawn facing the screen, so its corners lie along the camera's right and up.
    const auto* transform = rect.GetComponent<engine::RectTransform>();
    const auto* canvas = rect.GetComponentInParent<engine::UiCanvas>(true);
    const float metres = canvas != nullptr ? canvas->metresPerUnit : 0.01f;
    // Half the size in metres: 200 by 50 units at 0.01 metres per unit gives (1, 0.25). Without a
    // transform all four corners fall on the centre.
    const glm::vec2 half = (transform != nullptr ? transform->size : glm::vec2(0)) * metres / 2.0f;
    const engine::SceneCamera* camera = MainCamera();
    const glm::vec3 right = camera != nullptr ? camera->GetObject().Right() : glm::vec3(1, 0, 0);
    const glm::vec3 up = camera != nullptr ? camera->GetObject().Up() : glm::vec3(0, 1, 0);
    const glm::vec3 centre = rect.Position();
    corners = {centre - right * half.x - up * half.y, centre - right * half.x + up * half.y,
               centre + right * half.x + up * half.y, centre + right * half.x - up * half.y};
}

// Returned by value, since the next call for any rectangle overwrites the shared corners.
glm::vec3 UiRectExtensions::WorldMin(const engine::Object& rect) {
    Fill(rect);
    return corners[0];
}

glm::vec3 UiRectExtensions::WorldMax(const engine::Object& rect) {
    Fill(rect);
    return corners[2];
}

// The diagonal as a world vector in metres, not in canvas units: 200 by 50 units at 0.01, with the
// camera's right and up along x and y, gives (2, 0.5, 0).
glm::vec3 UiRectExtensions::WorldSize(const engine::Object& rect) {
    Fill(rect);
    return corners[2] - corners[0];
}

bool UiRectExtensions::Contains(const engine::Object& rect, glm::vec3 position, bool ignoreZ) {
    Fill(rect);
    const glm::vec3 low = corners[0], high = corners[2];
    const bool inX = position.x >= low.x && position.x < high.x;
    const bool inY = position.y >= low.y && position.y < high.y;
    return inX && inY && (ignoreZ || (position.z >= low.z && position.z < high.z));
}

std::vector<engine::Object*> TransformExtensions::Children(const engine::Object& transform) {
    return transform.Children();
}

} // namespace client
