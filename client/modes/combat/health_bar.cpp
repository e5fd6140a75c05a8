/*
 * A bar shows current health on one slider and, on a second one behind it, a delayed value that
 * catches up frame by frame. The simulation-fed component looks up the entity behind its view each
 * frame and pushes the remaining and maximum health into the bar, hiding itself when no health
 * state is found. A new maximum sets the range of both sliders and rebuilds the segment markers,
 * whose widths are then scaled to fill the row. The delayed value moves in the bar's own update,
 * so callers only report health.
 */
#include "client/modes/combat/health_bar.h"

#include "client/foundation/show_hide.h"
#include "client/match/mode_host.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/gpu/canvas.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/behaviours/health.h"
#include "sim/state/entity.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace client {
namespace {

constexpr int MaxMarkers = 400;

} // namespace

void BarGauge::Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) {
    engine::Canvas& canvas = painter.GetCanvas();
    // Capping the radius at half the height lets a large corner setting end in half circles at
    // most.
    const float radius = std::min(cornerRadius * place.scale, place.rect.size.y / 2);
    if (track.w > 0) canvas.DrawRoundedRect(place.rect, radius, track);
    const float width = place.rect.size.x * DrawnFraction();
    if (width > 0) canvas.DrawRoundedRect({place.rect.position, {width, place.rect.size.y}}, radius, fill);
}

void HealthBar::Start() {
    if (const auto* last =
            refLastDivision.Get() != nullptr ? refLastDivision.Get()->GetComponent<engine::RectTransform>() : nullptr)
        lastAuthoredWidth_ = last->size.x;
}

void HealthBar::UpdateHealth(float health) {
    if (!std::isfinite(health)) return;
    if (engine::Slider* slider = healthSlider.Get()) slider->SetValue(health, false);
    if (health < underHealthTargetValue) {
        // Only the target drops here; the delayed value stays where it was, and that gap is what
        // the player sees as lost health. Each further hit restarts the wait.
        underHealthTargetValue = health;
        timeToHealthTransition = underHealthFreezeTime;
    } else if (health > underHealthTargetValue) {
        // The under bar shows the new value at once; its own value is left, so the next frames drive it up
        // from there behind the health bar.
        underHealthTargetValue = health;
        timeToHealthTransition = 0;
        if (engine::Slider* slider = underHealthSlider.Get()) slider->SetValue(health, false);
    }
}

void HealthBar::UpdateMaxHealth(float maxHealth) {
    // The simulation feed calls this every frame, so an unchanged maximum has to return early or
    // the markers would be destroyed and rebuilt each time.
    if (!std::isfinite(maxHealth) || (currentMax && *currentMax == maxHealth)) return;
    currentMax = maxHealth;
    for (auto* handle : {&healthSlider, &underHealthSlider})
        if (engine::Slider* slider = handle->Get()) {
            slider->minValue = 0;
            slider->maxValue = maxHealth;
        }
    SetHealthDivisions(maxHealth);
}

void HealthBar::UpdateColor(glm::vec4 colour) {
    if (engine::ImageView* image = colorableImage.Get()) image->colour = colour;
    // The gauge's own fill is tinted only when no separate image has been assigned for the colour.
    if (auto* bar = dynamic_cast<BarGauge*>(healthSlider.Get()); bar != nullptr && colorableImage.Get() == nullptr)
        bar->fill = colour;
}

void HealthBar::SetHealthDivisions(float maxHealth) {
    engine::Object* parent = divisions.Get();
    engine::Object* last = refLastDivision.Get();
    if (parent != nullptr)
        for (engine::Object* child : parent->Children())
            if (child != last) GetWorld().Destroy(*child);
    const auto size = static_cast<float>(divisionSize);
    ModeHost* host = ModeHost::Get();
    float left = maxHealth;
    if (size > 0 && parent != nullptr)
        // A runaway maximum must not build markers without end; past the cap the rest reads as one segment.
        for (int built = 0; size < left && built < MaxMarkers; left -= size, ++built) {
            engine::Object* marker = host != nullptr ? host->Instantiate(divisionView, parent) : nullptr;
            if (marker == nullptr) break;
            // Each new marker goes to the front, so the permanent last segment stays behind all of
            // them in the row.
            marker->SetSiblingIndex(0);
        }
    // The share of the last segment that is used. A maximum of 23 with 5 points per segment builds
    // 4 markers and leaves 3, a share of 0.6. A maximum of 20 builds only 3, because the loop
    // stops when exactly one segment is left, so the last one is full instead of empty. The clamp
    // covers a loop that stopped early with more than a segment left.
    const float share = size > 0 ? std::clamp(left / size, 0.0f, 1.0f) : 0.0f;
    // FitDivisions overwrites this width, so the authored one must be taken before the first fit
    // and kept; reading it again later would scale an already scaled width.
    if (!lastAuthoredWidth_ && last != nullptr)
        if (const auto* rect = last->GetComponent<engine::RectTransform>()) lastAuthoredWidth_ = rect->size.x;
    FitDivisions(std::isfinite(share) ? share : 0.0f);
}

void HealthBar::FitDivisions(float lastShare) {
    engine::Object* parent = divisions.Get();
    engine::Object* last = refLastDivision.Get();
    auto* row = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (row == nullptr) return;
    std::vector<engine::RectTransform*> markers;
    for (engine::Object* child : parent->Children())
        if (child != last)
            if (auto* rect = child->GetComponent<engine::RectTransform>()) {
                // Taken from the first marker met and then kept, so that every later fit starts
                // from the same unscaled width.
                if (!markerAuthoredWidth_) markerAuthoredWidth_ = rect->size.x;
                markers.push_back(rect);
            }
    const float markerWidth = markerAuthoredWidth_.value_or(0);
    const float lastWidth = lastAuthoredWidth_.value_or(markerWidth) * lastShare;
    const float total = markerWidth * static_cast<float>(markers.size()) + lastWidth;
    // Four markers of width 10 and a last segment of 6 total 46; in a row 92 wide k is 2, giving
    // 20 each and 12. A total of zero collapses the widths instead of dividing by zero.
    const float k = total > 0 ? row->size.x / total : 0.0f;
    for (engine::RectTransform* marker : markers) marker->size.x = markerWidth * k;
    if (auto* rect = last != nullptr ? last->GetComponent<engine::RectTransform>() : nullptr)
        rect->size.x = lastWidth * k;
}

void HealthBar::Step(float seconds) {
    if (underHealthValue == underHealthTargetValue || !std::isfinite(seconds)) return;
    // The wait runs down only while the two values differ. With a wait of 0.5 seconds and a speed
    // of 20, a drop from 30 to 20 holds for half a second and then drains for another half.
    timeToHealthTransition -= seconds;
    if (timeToHealthTransition > 0) return;
    const float step = seconds * underHealthTransitionSpeed;
    if (underHealthValue < underHealthTargetValue)
        underHealthValue = std::min(underHealthValue + step, underHealthTargetValue);
    else
        underHealthValue = std::max(underHealthValue - step, underHealthTargetValue);
    if (engine::Slider* slider = underHealthSlider.Get()) slider->SetValue(underHealthValue, false);
}

void HealthBar::Update() {
    Step(GetWorld().Clock().deltaTime);
}

float SimHealthBar::MaxOf(const sim::Behavior_Health& state) {
    const float own = state.Fields.max.AsFloat();
    if (std::isfinite(own) && own > 0) return own;
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* pool = registry != nullptr
                           ? dynamic_cast<const sim::Health*>(registry->ById(state.BehaviorComponent._template._id))
                           : nullptr;
    const float authored = pool != nullptr ? pool->max.AsFloat() : 0.0f;
    // A result of 0 leaves the bar without markers and shrinks its last segment to nothing.
    return std::isfinite(authored) && authored > 0 ? authored : 0.0f;
}

void SimHealthBar::Update() {
    sim::Frame* frame = MatchReads::Frame();
    ModeHost* host = ModeHost::Get();
    if (frame == nullptr || frame->Entities() == nullptr || host == nullptr) return;
    sim::Entity* entity = frame->GetEntity(host->EntityOfView(GetObject()));
    if (entity == nullptr) return;
    const sim::Behavior_Health* health = nullptr;
    // The mode says where the state is found: among the states the entity carries, or as the
    // entity itself.
    switch (mode) {
    case Mode::Character:
        health = sim::Entity::FindState<sim::Behavior_Health>(entity);
        break;
    case Mode::HealthComponent:
        health = sim::CastTo<sim::Behavior_Health>(entity);
        break;
    default:
        throw std::logic_error("Unhandled Mode: " + std::to_string(static_cast<int>(mode)));
    }
    auto* showHide = GetObject().GetComponent<ShowHide>();
    if (health == nullptr) {
        if (showHide != nullptr) showHide->Hide();
        return;
    }
    if (HealthBar* bar = healthBar.Get()) {
        bar->UpdateHealth(health->Fields.remaining.AsFloat());
        bar->UpdateMaxHealth(MaxOf(*health));
    }
    if (showHide != nullptr) showHide->Show();
}

} // namespace client
