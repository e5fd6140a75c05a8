#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

namespace engine {
class LineRenderer;
}
namespace sim {
class SpawnObject;
}

namespace client {

/// A ground circle around a spawned object at its collider's radius, in its caster's player colour, so that a
/// trap or a patch shows whose it is and how far it reaches. It removes itself from an object without a caster.
class CircleLineRenderer : public engine::Component {
public:
    enum class ColliderType : std::int32_t { Default = 0, ExtraTrigger1 = 1 };

    int points = 48;
    const sim::SpawnObject* spawnAsset = nullptr;
    ColliderType colliderType = ColliderType::Default;

    /// The outlined collider's circle radius; 0 for another shape or a missing collider.
    [[nodiscard]] float GetColliderRadius() const;
    [[nodiscard]] engine::LineRenderer* Line() const { return lineRenderer_.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void Initialize();
    void SetColor();

    engine::Handle<engine::LineRenderer> lineRenderer_;
    bool removed_ = false;
};

} // namespace client
