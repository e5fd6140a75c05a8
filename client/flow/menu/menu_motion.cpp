/*
 * Three independent motions driven by the world clock's frame time. The spinner accumulates small
 * turns, while the arrow and the hop keep their own elapsed time and compute the position afresh
 * from a stored start. That start is captured once, on creation for the arrow and in `Start` for
 * the hop, so the object has to be in place by then.
 */
#include "client/flow/menu/menu_motion.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace client {

void SpinnerScript::SetEnabled(bool enabled) {
    GetObject().SetActive(enabled);
}

void SpinnerScript::OnEnable() {
    GetObject().local.rotation = glm::quat(1, 0, 0, 0);
    if (auto* image = GetComponent<engine::ImageView>()) image->rotation = 0;
}

void SpinnerScript::Update() {
    const float degrees = spinSpeed * GetWorld().Clock().deltaTime;
    engine::Transform& local = GetObject().local;
    local.rotation = local.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    // Widgets draw their image turned by its own angle (clockwise), so the picture turns with the object.
    if (auto* image = GetComponent<engine::ImageView>()) image->rotation = std::fmod(image->rotation - degrees, 360.0f);
}

void UIArrowAnimator::OnCreate() {
    cachedTransform = GetComponent<engine::RectTransform>();
    // Taken once, so the way back ends here even if the arrow is moved later; the destination's
    // offset is read afresh on each update.
    if (cachedTransform) startPosition = cachedTransform->offset;
}

void UIArrowAnimator::Update() {
    engine::RectTransform* own = cachedTransform.Get();
    const engine::RectTransform* destination = dstPosition.Get();
    // `frequency` is the divisor below, so zero or less leaves the arrow where it is.
    if (!own || !destination || frequency <= 0) return;
    animTime += GetWorld().Clock().deltaTime;
    const float blend = state == AnimState::ToDstPosition ? animTime / frequency : (frequency - animTime) / frequency;
    // The blend was computed before this switch, so the overshooting frame still draws the end of
    // its leg: with `frequency` 1 and `animTime` 1.02 it clamps to 1. The return leg then counts
    // from 0, and 0.25 seconds into it the blend is 0.75.
    if (animTime > frequency) {
        state = state == AnimState::ToDstPosition ? AnimState::ToOrigPosition : AnimState::ToDstPosition;
        animTime = 0;
    }
    own->offset = glm::mix(startPosition, destination->offset, std::clamp(blend, 0.0f, 1.0f));
}

void VerticalArc::Start() {
    // Chosen so that v*t - a*t*t/2 peaks at `height` halfway through and is 0 again at
    // `timeForArc`. With the defaults 1 and 0.5, v is 8 and a is 32, so t = 0.25 gives 2 - 1 = 1.
    initialVelocity = 4.0 * height / timeForArc;
    acceleration = 8.0 * height / (static_cast<double>(timeForArc) * timeForArc);
    time = 0;
    initalHeight = GetObject().Position().y;
}

void VerticalArc::Update() {
    time += GetWorld().Clock().deltaTime;
    if (time > timeForArc) return;
    const double rise = time * initialVelocity - 0.5 * acceleration * time * time;
    if (rise < 0) return;
    // The current position is read back and just its y replaced, so sideways movement by other
    // code is kept.
    glm::vec3 position = GetObject().Position();
    position.y = initalHeight + static_cast<float>(rise);
    GetObject().SetPosition(position);
}

} // namespace client
