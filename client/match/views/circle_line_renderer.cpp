/*
 * Lays a closed line on the ground around a spawned object, one vertex after another along the
 * radius of its collider. Initialize finds or adds the line, sizes its point list and checks for a
 * caster; Update then refreshes colour and vertices each frame. The caster is looked up through
 * the entity view root above the object, so this component also works on a child of the view. An
 * object without a caster latches removed_, which stops later updates.
 */
#include "client/match/views/circle_line_renderer.h"

#include "client/match/mode_presentation.h"
#include "client/match/views/entity_bound_views.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/line_renderer.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <cmath>

namespace client {
namespace {

// Gives null without a current frame, for an entity that is not an ActiveObject, or for one
// without caster state, so callers test one pointer.
const sim::Behavior_Caster* CasterOf(const engine::Object& object) {
    sim::Frame* frame = sim::Frame::Current;
    const sim::EntityRef ref = EntityOfView(object);
    sim::Entity* entity = frame != nullptr ? frame->GetEntity(ref) : nullptr;
    return sim::CastTo<sim::ActiveObject>(entity) != nullptr ? sim::Entity::FindState<sim::Behavior_Caster>(entity)
                                                             : nullptr;
}

} // namespace

float CircleLineRenderer::GetColliderRadius() const {
    if (spawnAsset == nullptr) return 0;
    switch (colliderType) {
    case ColliderType::Default:
        return spawnAsset->collider.Type == kit::ShapeType::Circle ? spawnAsset->collider.Radius.AsFloat() : 0.0f;
    case ColliderType::ExtraTrigger1:
        return !spawnAsset->extraTriggerColliders.empty()
                   ? spawnAsset->extraTriggerColliders.front().config.Radius.AsFloat()
                   : 0.0f;
    }
    // Reached for a value outside the enumeration; Update treats the 0 as nothing to draw.
    return 0;
}

void CircleLineRenderer::Start() {
    Initialize();
}

void CircleLineRenderer::Initialize() {
    auto* line = lineRenderer_.Get();
    if (line == nullptr) {
        line = GetObject().GetComponent<engine::LineRenderer>();
        if (line == nullptr) line = &GetObject().AddComponent<engine::LineRenderer>();
        lineRenderer_ = line;
    }
    // A negative count is raised to 0 first, since casting it to size_t would ask for an enormous
    // list.
    line->points.assign(static_cast<std::size_t>(std::max(points, 0)), glm::vec3(0.0f));
    line->closed = true;
    // Update writes world coordinates taken from the object's position, so the line must not apply
    // the object's transform again.
    line->worldSpace = true;
    line->flat = true;
    line->width = 0.08f;
    if (CasterOf(GetObject()) == nullptr) {
        engine::Logger::Warn("CircleLineRenderer component expects a Behavior_Caster component but " +
                             GetObject().Name() + " doesn't have one");
        line->SetEnabled(false);
        // Update tests this flag right after calling Initialize, which can set it in the middle of
        // that update.
        removed_ = true;
        SetEnabled(false);
        return;
    }
    SetColor();
}

void CircleLineRenderer::SetColor() {
    const sim::Behavior_Caster* caster = CasterOf(GetObject());
    engine::LineRenderer* line = lineRenderer_.Get();
    if (caster == nullptr || line == nullptr) return;
    const glm::vec4 colour = ModePresentations::Running().PlayerColor(caster->Fields.mind);
    // The alpha is fixed at 0.85; only the hue comes from the player.
    line->colour = {colour.x, colour.y, colour.z, 0.85f};
}

void CircleLineRenderer::Update() {
    if (removed_) return;
    engine::LineRenderer* line = lineRenderer_.Get();
    // Changing points at run time leaves the list at the old size, so it is rebuilt here before
    // the loop below indexes it by points.
    if (line == nullptr || static_cast<int>(line->points.size()) != points) Initialize();
    if (removed_ || spawnAsset == nullptr) return;
    SetColor();
    const float radius = GetColliderRadius();
    // The vertices keep their previous places when there is no usable radius.
    if (radius == 0 || points <= 0 || !std::isfinite(radius)) return;
    const glm::vec3 centre = GetObject().Position();
    float angle = 0;
    // With 48 points each step is about 0.131 radians; at radius 2, point 0 lies 2 along x from
    // the centre and point 12, a quarter turn on, 2 along z. The closed line joins the last point
    // to the first, so the first is not repeated.
    for (int i = 0; i < points; ++i) {
        line->points[static_cast<std::size_t>(i)] = {centre.x + radius * std::cos(angle), 0.05f,
                                                     centre.z + radius * std::sin(angle)};
        angle += 6.2831855f / static_cast<float>(points);
    }
}

} // namespace client
