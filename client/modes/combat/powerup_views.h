#pragma once

#include "client/foundation/cached_string.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

/// Small views of power-ups and circular areas: the stack count over a hero, the dropped power-up's bobbing
/// sphere and aura, the death circle's ground mask, and spawned objects sized to their circular collider.
namespace client {

/// Whether a view limited to some modes (by mode asset GUID) belongs to the running one; an empty list is all.
[[nodiscard]] bool RunsInModes(const std::vector<std::string>& onlyInModes);

class PowerupTopcanvasDisplay final : public engine::Component {
public:
    engine::Handle<engine::Text> count;
    std::vector<std::string> onlyInModes;
    /// The GUID of the power-up stack to count; empty counts the first stack found.
    std::string powerupAsset;
    std::vector<engine::Handle<engine::Object>> hideWhenZero;
    CachedString<std::int32_t> countCache;

    BOOST_DESCRIBE_CLASS(PowerupTopcanvasDisplay, (), (count, onlyInModes, powerupAsset, hideWhenZero), (), ())

protected:
    void Start() override;
    void Update() override;
};

class DamageBoostPowerup final : public engine::Component {
public:
    engine::Handle<engine::Object> sphere;
    engine::Handle<engine::ImageView> aura;
    float verticalRange = 3;
    float sphereOscillationTime = 2;
    float auraOscillationTime = 1;
    float auraScaleSpeed = 3;
    float auraAlphaSpeed = 0.25f;
    float timeElapsed = 0;

    BOOST_DESCRIBE_CLASS(DamageBoostPowerup, (),
                         (sphere, aura, verticalRange, sphereOscillationTime, auraOscillationTime, auraScaleSpeed,
                          auraAlphaSpeed),
                         (), ())

protected:
    void Start() override;
    void Update() override;
};

/// Scales the ground mask so that its circle matches the death circle's radius.
class DeathCircleShader final : public engine::Component {
public:
    engine::Handle<engine::Object> rendererReference;
    float scale = 1000;
    float additionalRadius = 1;

    /// The mask's texture scale and offset for a circle of radius `radius`.
    [[nodiscard]] std::pair<float, float> MaskTransform(float radius) const;

    BOOST_DESCRIBE_CLASS(DeathCircleShader, (), (rendererReference, scale, additionalRadius), (), ())

protected:
    void Start() override;
    void Update() override;
};

/// Multiplies the object's scale by the radius of the circular collider of the spawning effect (by GUID).
class SizeToCircleColliderAsset final : public engine::Component {
public:
    std::string spawnObject;

    BOOST_DESCRIBE_CLASS(SizeToCircleColliderAsset, (), (spawnObject), (), ())

protected:
    void Start() override;
};

} // namespace client
