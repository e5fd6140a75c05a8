#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/rect_transform.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <cstdint>

namespace client {

/// A loading spinner: turns about its z axis at `spinSpeed` degrees a second, from no rotation each time it
/// becomes active.
class SpinnerScript : public engine::Component {
public:
    float spinSpeed = 90;
    BOOST_DESCRIBE_CLASS(SpinnerScript, (), (spinSpeed), (), ())

    /// Activates or deactivates the spinner's object.
    void SetEnabled(bool enabled);

protected:
    void OnEnable() override;
    void Update() override;
};

/// A pointing arrow that glides from where it was made to `dstPosition` in `frequency` seconds and back, over
/// and over.
class UIArrowAnimator : public engine::Component {
public:
    enum class AnimState : std::uint8_t { ToDstPosition, ToOrigPosition };
    BOOST_DESCRIBE_NESTED_ENUM(AnimState, ToDstPosition, ToOrigPosition)

    engine::Handle<engine::RectTransform> dstPosition;
    float frequency = 1; ///< Seconds per leg.
    AnimState state = AnimState::ToDstPosition;
    BOOST_DESCRIBE_CLASS(UIArrowAnimator, (), (dstPosition, frequency, state), (), ())

protected:
    void OnCreate() override;
    void Update() override;

private:
    glm::vec2 startPosition{0.0f};
    float animTime = 0;
    engine::Handle<engine::RectTransform> cachedTransform;
};

/// One hop straight up: the object rises `height` in half of `timeForArc` seconds and is back at its start
/// height after `timeForArc`, where it stays.
class VerticalArc : public engine::Component {
public:
    float height = 1;
    float timeForArc = 0.5f;
    BOOST_DESCRIBE_CLASS(VerticalArc, (), (height, timeForArc), (), ())

protected:
    void Start() override;
    void Update() override;

private:
    double acceleration = 0;
    double time = 0;
    double initialVelocity = 0;
    float initalHeight = 0;
};

} // namespace client
