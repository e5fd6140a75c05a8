#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Components that turn an object by itself: a steady spin, a rotation its parents cannot change, a set rotation,
/// and a turn toward the mouse. They read no simulation state.
namespace client {

/// Turns about the world's vertical axis at `rotationSpeed` degrees a second.
class Rotate : public engine::Component {
public:
    float rotationSpeed = 1;
    BOOST_DESCRIBE_CLASS(Rotate, (), (rotationSpeed), (), ())

protected:
    void Update() override;
};

/// Spins at `speed` degrees a second about the sum of its enabled axes; with `randomStart` it starts at a random
/// angle about each of them.
class SpinObject : public engine::Component {
public:
    bool randomStart = false;
    float speed = 720;
    bool xRotate = false;
    bool yRotate = false;
    bool zRotate = true;
    BOOST_DESCRIBE_CLASS(SpinObject, (), (randomStart, speed, xRotate, yRotate, zRotate), (), ())

    /// The axis turned about: 1 for each enabled axis, 0 for the others.
    [[nodiscard]] glm::vec3 Direction() const;

protected:
    void Start() override;
    void Update() override;
};

/// Keeps the world rotation it was made with, whatever its parents do: restored after all of a frame's work.
class StaticRotation : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(StaticRotation, (), (), (), ())

protected:
    void OnCreate() override;
    void OnBeforeDraw() override;

private:
    glm::quat rotation_{1, 0, 0, 0};
};

/// Sets its world rotation to `rotation` (Euler degrees) when it starts.
class ForceGlobalRotation : public engine::Component {
public:
    glm::vec3 rotation{0.0f};
    BOOST_DESCRIBE_CLASS(ForceGlobalRotation, (), (rotation), (), ())

protected:
    void Start() override;
};

/// Lies flat and turns about its face by the angle between the mouse and its own projected point, taken across
/// the screen (x) and in depth (the mouse lies on the screen, at depth 0).
class RotateToMouse : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(RotateToMouse, (), (), (), ())
    /// The world Euler angles (degrees) for an object projected at `screen` (pixels x, y and depth) and the mouse
    /// at `mouse` (pixels x, y and depth).
    static glm::vec3 AnglesToward(glm::vec3 screen, glm::vec3 mouse);

protected:
    void Update() override;
};

/// Looks at the point of the mouse's ray halfway between the camera and the object.
class LookAtMouse : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(LookAtMouse, (), (), (), ())

protected:
    void Update() override;
};

/// Registers the components above for the view templates.
void RegisterRotations();

} // namespace client
