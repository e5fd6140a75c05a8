/*
 * Lets one finger at a time hold the movement pad and turns its pull into the hero's walk. While
 * the area is active, a start handler watches for new touches. An accepted touch sets held_,
 * recentres the pad and registers drag and end callbacks for that finger, which pull the pad and
 * later send it home. Step reads the current pull and writes the input state. The callbacks
 * capture this, so the area must stay at its address while they are registered.
 */
#include "client/match/controls/touch_movement_area.h"

#include "client/match/controls/circle_pad_input.h"
#include "client/match/controls/touch_manager.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client {
namespace {

/// `point` moved so that a pad of `size` centred on it lies inside `bounds` (per axis; a pad larger than the
/// bounds is centred on them).
glm::vec2 KeepInside(glm::vec2 point, ScreenArea bounds, glm::vec2 size) {
    glm::vec2 lo = bounds.min + size * 0.5f;
    glm::vec2 hi = bounds.max - size * 0.5f;
    // std::clamp needs lo <= hi, so an axis on which the pad does not fit collapses to the middle:
    // bounds 0 to 300 with size 400 give lo 200 and hi 100, and both become 150.
    for (int axis = 0; axis < 2; ++axis)
        if (lo[axis] > hi[axis]) lo[axis] = hi[axis] = (bounds.min[axis] + bounds.max[axis]) * 0.5f;
    return {std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y)};
}

} // namespace

void TouchMovementArea::OnBecomesActive(engine::World& world, engine::Object& parent, glm::vec2 rest) {
    engine::Object& mark = world.CreateObject("default pad transform", &parent);
    // Set before SetRestingPlace, which moves the mark through this handle.
    defaultPadTransform = &mark;
    SetRestingPlace(rest);
    circlePad.SetCenter(rest_);
    if (TouchManager* touches = TouchManager::Instance()) {
        handler_ = touches->AddTouchStart([this](const engine::Touch& touch) { OnTouch(touch); });
        listening_ = true;
    }
}

void TouchMovementArea::OnBecomesInactive(engine::World& world) {
    if (engine::Object* mark = defaultPadTransform.Get()) world.Destroy(*mark);
    defaultPadTransform = nullptr;
    if (TouchManager* touches = TouchManager::Instance(); touches != nullptr && listening_)
        touches->RemoveTouchStart(handler_);
    listening_ = false;
    held_ = false;
    circlePad.Release();
}

void TouchMovementArea::SetRestingPlace(glm::vec2 rest) {
    rest_ = KeepInside(rest, circlePadBounds, glm::vec2(circlePad.size));
    if (engine::Object* mark = defaultPadTransform.Get()) mark->SetPosition({rest_, 0});
    if (!held_) circlePad.SetCenter(rest_);
}

glm::vec2 TouchMovementArea::RestingPlace() const {
    return rest_;
}

void TouchMovementArea::OnTouch(const engine::Touch& touch) {
    if (!circlePad.visible || held_ || !touchableArea.Contains(touch.position)) return;
    TouchManager* touches = TouchManager::Instance();
    // Without a manager no end callback could clear held_, so this is checked before the pad is
    // taken.
    if (touches == nullptr) return;
    held_ = true;
    circlePad.SetCenter(KeepInside(touch.position, circlePadBounds, glm::vec2(circlePad.size)));
    touches->WhenTouchDrags(touch, [this](const engine::Touch& drag) { circlePad.Pull(drag.position); });
    touches->WhenTouchEnds(touch, [this](const engine::Touch&) {
        held_ = false;
        circlePad.Release();
        // rest_ is read when the finger lifts, so a resting place moved during the drag takes
        // effect here.
        circlePad.SetCenter(rest_);
    });
}

void TouchMovementArea::Step(engine::World& world, InputState& state) const {
    const glm::vec2 pull = circlePad.pulledState ? circlePad.pulledState->pullDirection : glm::vec2(0.0f);
    const glm::vec2 ground = CirclePadInput::WorldCoordinates(world, pull);
    state.moveDirection_WorldCoordinates = ground;
    // The factor is pi / 180, so the signed angle from {0, 1} is stored in radians: 90 degrees
    // gives about 1.5708.
    if (glm::length(ground) > 0.01f) state.rotationFromZ = SignedAngleDegrees({0, 1}, ground) * 0.017453292f;
}

} // namespace client
