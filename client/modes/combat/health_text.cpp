/*
 * A spawner compares an entity's whole-point health with the last value it handled and turns each
 * difference into a floating number. A new number rises from its parent's origin in a random
 * direction, then falls, fades and destroys itself, all driven by the world clock. While the
 * latest number is still rising, further changes of the same kind are added to it; once it falls,
 * the next change starts another. The spawner's stored health moves on only when a change has been
 * handled, so delayed changes add up.
 */
#include "client/modes/combat/health_text.h"

#include "client/modes/rules/match_reads.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/world.h"
#include "sim/state/entity.h"
#include "sim/state/entity_behaviors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace client {
namespace {

float Clamp01(float t) {
    // A duration of zero makes the caller's division infinite or not a number; returning 1 then
    // treats that phase as finished.
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 1.0f;
}

/// The health remaining of an entity's first health state, rounded down; none when it has none.
std::optional<std::int32_t> HealthOf(sim::EntityRef entity) {
    sim::Frame* f = MatchReads::Frame();
    if (f == nullptr || f->Entities() == nullptr) return std::nullopt;
    sim::Entity* e = f->GetEntity(entity);
    if (e == nullptr) return std::nullopt;
    const sim::Behavior_Health* health = sim::Entity::FindState<sim::Behavior_Health>(e);
    if (health == nullptr) return std::nullopt;
    // Working in whole points means a slip from 12.7 to 12.2 produces no number.
    return static_cast<std::int32_t>(health->Fields.remaining.AsLongFloor());
}

} // namespace

float HealthText::Now() const {
    return static_cast<float>(GetWorld().Clock().time);
}

void HealthText::OnCreate() {
    if (!text) text = GetObject().GetComponentInChildren<engine::Text>(true);
    if (!pulseAnimator) pulseAnimator = GetObject().GetComponentInChildren<engine::Animator>(true);
}

void HealthText::Configure(const HealthTextConfig& settings, glm::vec4 colour, std::int32_t value) {
    damageValue = value;
    config = settings;
    createdTime = Now();
    if (auto* widget = text.Get()) {
        widget->text = std::to_string(value);
        widget->colour = colour;
    }
    if (auto* animator = pulseAnimator.Get()) animator->SetTrigger("pulse");
    // Reads the angle and distance from the config, so it has to come after the settings are
    // stored.
    ConfigureInitialVector();
}

void HealthText::ResetAndPulse(std::int32_t change) {
    damageValue += change;
    if (auto* widget = text.Get()) widget->text = std::to_string(damageValue);
    if (auto* animator = pulseAnimator.Get()) animator->SetTrigger("pulse");
    // Restarting the age replays the rise from the starting point and puts off the fade.
    createdTime = Now();
}

void HealthText::Place() {
    // Under a world canvas a number is placed by its rectangle: one unit a centimetre, y downward.
    if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) {
        // A local position of (0.4, 1.2) becomes an offset of (40, -120).
        const glm::vec3 p = GetObject().local.position;
        rect->offset = {p.x * 100, -p.y * 100};
    }
}

void HealthText::ConfigureInitialVector() {
    const float half = config.initialVectorDegreesOfFreedom / 2;
    const float degrees = GetWorld().GetRandom().Range(-half, half);
    startingPoint = glm::vec3(0);
    // Every number climbs to the same height and only the sideways part varies: 40 degrees of
    // freedom give at most 20 either way, and tan 20° times a height of 1.2 is about 0.44.
    targetPoint = {std::tan(degrees * std::numbers::pi_v<float> / 180) * config.initialVectorUpDistance,
                   config.initialVectorUpDistance, 0};
}

void HealthText::ConfigureDropVector() {
    startingPoint = GetObject().local.position;
    const float noise = GetWorld().GetRandom().Range(1.0f, config.fallNoise + 1);
    // The noise only lengthens the fall: a distance of 0.6 with noise 0.5 drops between 0.6 and
    // 0.9.
    targetPoint = startingPoint + glm::vec3(0, -1, 0) * config.fallDistance * noise;
    // Setting this time is what marks the number as falling. The creation time is untouched, so
    // the fade keeps to its schedule.
    initialPointReachedTime = Now();
}

void HealthText::Update() {
    const float now = Now();
    const float t = now - createdTime;
    Place();
    if (initialPointReachedTime) {
        GetObject().local.position =
            glm::mix(startingPoint, targetPoint, Clamp01((now - *initialPointReachedTime) / config.fallTime));
    } else {
        GetObject().local.position = glm::mix(startingPoint, targetPoint, Clamp01(t / config.initialVectorTime));
        // Must follow the position update above, because the drop starts from wherever the object
        // stands, by now the top of the rise.
        if (t >= config.initialVectorTime) ConfigureDropVector();
    }
    Place();
    if (t <= config.solidLifetime) return;
    if (auto* widget = text.Get()) widget->colour.w = 1 - Clamp01((t - config.solidLifetime) / config.fadeLifetime);
    // With the default times a number rises until 0.35 seconds, falls until 0.85, starts fading at
    // 0.6 and is destroyed just after 1.0.
    if (t - config.solidLifetime > config.fadeLifetime) GetWorld().Destroy(GetObject());
}

void HealthTextSpawner::Update() {
    ModeHost* host = ModeHost::Get();
    const std::optional<std::int32_t> health =
        host != nullptr ? HealthOf(host->EntityOfView(GetObject())) : std::optional<std::int32_t>();
    if (!health) {
        // Health that disappears is shown as a loss of all that was left, then forgotten.
        if (previousHealthValue) SpawnText(0);
        previousHealthValue.reset();
        return;
    }
    if (!previousHealthValue) {
        // The first reading is only a baseline, so an entity appearing with full health shows no
        // number.
        previousHealthValue = health;
        return;
    }
    if (*health != *previousHealthValue) SpawnText(*health);
}

void HealthTextSpawner::SpawnText(std::int32_t newHealthValue) {
    const float now = static_cast<float>(GetWorld().Clock().time);
    // Returning before the stored health is updated keeps the change pending: the next update
    // compares against the same old value and shows the combined difference.
    if (lastSpawnTime && now - *lastSpawnTime < rateLimiter) return;
    const bool damage = !(previousHealthValue && *previousHealthValue < newHealthValue);
    HealthTextConfig settings = config;
    if (!damage) {
        settings.solidLifetime = config.solidLifetimeRegen;
        settings.initialVectorTime = config.initialVectorTimeRegen;
    }
    const std::int32_t amount = std::abs(previousHealthValue.value_or(newHealthValue) - newHealthValue);
    if (HealthText* last = lastSpawnedInst.Get()) {
        if (last->IsFalling()) {
            lastSpawnedInst = nullptr;
        } else if (lastSpawnedInstDamage == damage) {
            // Two hits of 7 and 5 in quick succession turn the showing 7 into 12.
            last->ResetAndPulse(amount);
        } else {
            last->ConfigureDropVector();
            lastSpawnedInst = nullptr;
        }
    } else {
        lastSpawnedInst = nullptr;
    }
    if (!lastSpawnedInst) {
        ModeHost* host = ModeHost::Get();
        engine::Object* number = host != nullptr ? host->Instantiate(healthTextView, &GetObject()) : nullptr;
        HealthText* view = number != nullptr ? number->GetComponentInChildren<HealthText>(true) : nullptr;
        if (view != nullptr) {
            view->Configure(settings, damage ? damageColor : regenColor, amount);
            lastSpawnedInstDamage = damage;
            lastSpawnedInst = view;
        }
    }
    previousHealthValue = newHealthValue;
    lastSpawnTime = now;
}

} // namespace client
