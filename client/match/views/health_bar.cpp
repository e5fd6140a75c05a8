/*
 * Computes the numbers behind a health bar and draws nothing itself. `UpdateHealth` sets a target,
 * and `Tick` moves `underHealthValue_` toward it and copies the result to `underSlider_`, the
 * value callers read. Non-finite input leaves the state unchanged.
 */
#include "client/match/views/health_bar.h"

#include "platform/kit/assets/asset_registry.h"
#include "sim/behaviours/health.h"

#include <algorithm>
#include <cmath>

namespace client {

float HealthBar::MaxOf(const sim::Behavior_Health& state) {
    const float own = state.Fields.max.AsFloat();
    if (std::isfinite(own) && own > 0) return own;
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* pool = registry != nullptr
                           ? dynamic_cast<const sim::Health*>(registry->ById(state.BehaviorComponent._template._id))
                           : nullptr;
    const float authored = pool != nullptr ? pool->max.AsFloat() : 0.0f;
    return std::isfinite(authored) && authored > 0 ? authored : 0.0f;
}

void HealthBar::UpdateHealth(float health) {
    if (!std::isfinite(health)) return;
    health_ = health;
    // Compared with the target, not the draining value, so another hit during the drain starts the
    // freeze again, while repeating the same health does not.
    if (health < underHealthTargetValue_) {
        underHealthTargetValue_ = health;
        timeToHealthTransition_ = underHealthFreezeTime;
    } else if (health > underHealthTargetValue_) {
        // Healing moves the under bar at once, and it drains from there on the next hit.
        underHealthTargetValue_ = health;
        underHealthValue_ = health;
        timeToHealthTransition_ = 0;
        underSlider_ = health;
    }
}

void HealthBar::UpdateMaxHealth(float maxHealth) {
    if (!std::isfinite(maxHealth) || (currentMax_ && *currentMax_ == maxHealth)) return;
    currentMax_ = maxHealth;
    SetHealthDivisions(maxHealth);
}

void HealthBar::SetHealthDivisions(float maxHealth) {
    ++rebuilds_;
    markers_ = 0;
    const auto size = static_cast<float>(divisionSize);
    // With size 5, a maximum of 12 gives 2 markers and a last width of 0.4. The strict comparison
    // makes 10 give 1 marker and a full last segment instead of an empty one.
    if (size > 0)
        while (size < maxHealth) {
            ++markers_;
            maxHealth -= size;
        }
    lastWidth_ = size > 0 ? std::clamp(maxHealth / size, 0.0f, 1.0f) : 0.0f;
}

void HealthBar::Tick(float frameTime) {
    if (underHealthValue_ == underHealthTargetValue_ || !std::isfinite(frameTime)) return;
    timeToHealthTransition_ -= frameTime;
    if (timeToHealthTransition_ > 0) return;
    // The step covers the whole frame, even the one in which the freeze ends; the limits below
    // prevent overshooting the target.
    const float step = frameTime * underHealthTransitionSpeed;
    if (underHealthValue_ < underHealthTargetValue_)
        underHealthValue_ = std::min(underHealthValue_ + step, underHealthTargetValue_);
    else
        underHealthValue_ = std::max(underHealthValue_ - step, underHealthTargetValue_);
    underSlider_ = underHealthValue_;
}

} // namespace client
