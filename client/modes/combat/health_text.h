#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

/// The numbers that float up from an entity when its health changes: damage in one colour, healing in
/// another. Changes of one kind that follow quickly add into the number showing, which pulses; a change of the
/// other kind sends it falling away and starts a new one.
namespace client {

struct HealthTextConfig {
    float solidLifetime = 0.6f;
    float solidLifetimeRegen = 0.6f;
    float fadeLifetime = 0.4f;
    float initialVectorDegreesOfFreedom = 40;
    float initialVectorTime = 0.35f;
    float initialVectorTimeRegen = 0.5f;
    float initialVectorUpDistance = 1.2f;
    float fallDistance = 0.6f;
    float fallTime = 0.5f;
    float fallNoise = 0.5f;
};
BOOST_DESCRIBE_STRUCT(HealthTextConfig, (),
                      (solidLifetime, solidLifetimeRegen, fadeLifetime, initialVectorDegreesOfFreedom,
                       initialVectorTime, initialVectorTimeRegen, initialVectorUpDistance, fallDistance, fallTime,
                       fallNoise))

/// One floating number.
class HealthText final : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Animator> pulseAnimator;
    float createdTime = 0;
    std::optional<float> initialPointReachedTime;
    HealthTextConfig config;
    std::int32_t damageValue = 0;
    glm::vec3 targetPoint{0};
    glm::vec3 startingPoint{0};

    void Configure(const HealthTextConfig& settings, glm::vec4 colour, std::int32_t value);
    void ResetAndPulse(std::int32_t change);
    void ConfigureDropVector();
    void FallNow() { ConfigureDropVector(); }
    [[nodiscard]] bool IsFalling() const { return initialPointReachedTime.has_value(); }
    void ConfigureInitialVector();

    BOOST_DESCRIBE_CLASS(HealthText, (), (text, pulseAnimator), (), ())

protected:
    void OnCreate() override;
    void Update() override;

private:
    [[nodiscard]] float Now() const;
    void Place();
};

/// Watches the health of the entity whose view it sits on, in the predicted frame.
class HealthTextSpawner final : public engine::Component {
public:
    std::string healthTextView;
    glm::vec4 damageColor{1, 0.85f, 0.3f, 1};
    glm::vec4 regenColor{0.4f, 1, 0.5f, 1};
    float rateLimiter = 0.1f;
    HealthTextConfig config;
    std::optional<std::int32_t> previousHealthValue;
    std::optional<float> lastSpawnTime;
    engine::Handle<HealthText> lastSpawnedInst;
    bool lastSpawnedInstDamage = false;

    /// Reacts to one change of health to `newHealthValue`.
    void SpawnText(std::int32_t newHealthValue);

    BOOST_DESCRIBE_CLASS(HealthTextSpawner, (), (healthTextView, damageColor, regenColor, rateLimiter, config), (), ())

protected:
    void Update() override;
};

} // namespace client
