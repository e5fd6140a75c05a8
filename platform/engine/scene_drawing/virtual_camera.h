#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class Object;

/// Where a camera stands, where it looks and its lens: what virtual cameras propose and drivers blend.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float fovY = 40;               ///< Degrees.
    float orthographicHeight = 10; ///< Metres.
};

/// The pose `t` (0 to 1) of the way from `from` to `to`: positions and lenses linear, rotations spherical.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t);

/// A camera the game wants to look through, without drawing anything itself: it follows an object at an offset
/// (damped), turns to look at an object, and names a lens. The `CameraDriver` on the real camera takes the
/// live virtual camera of highest `priority` (the latest enabled among equals) and blends to it.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Handle<Object> follow;            ///< Null: stays where it is placed.
    glm::vec3 followOffset{0, 8, -8}; ///< Metres from the followed object, in world axes.
    float followDamping = 0;          ///< Seconds to close most of a gap; 0 follows exactly.
    Handle<Object> lookAt;            ///< Null: keeps its own rotation.
    glm::vec3 lookAtOffset{0.0f};
    float fovY = 40;               ///< Degrees.
    float orthographicHeight = 10; ///< Metres.

    /// What it proposes now.
    CameraPose Pose() const;
    /// Jumps to the followed object without damping.
    void Snap();
    /// Order among cameras of equal priority: later enabled is higher.
    std::uint64_t EnabledOrder() const { return enabledOrder_; }

    BOOST_DESCRIBE_CLASS(VirtualCamera, (),
                         (priority, follow, followOffset, followDamping, lookAt, lookAtOffset, fovY, orthographicHeight,
                          Snap),
                         (), ())

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Aim();

    std::uint64_t enabledOrder_ = 0;
    bool placed_ = false;
};

/// Moves the `SceneCamera` on its object to the live virtual camera, blending over `blendTime` seconds (eased)
/// whenever the live one changes. Runs just before drawing, after the virtual cameras have moved.
class CameraDriver : public Component {
public:
    float blendTime = 0.8f; ///< Seconds; 0 cuts.

    /// The virtual camera being blended to or followed, or null.
    VirtualCamera* Live() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    /// The virtual camera that would be live now: the highest priority among the active ones.
    static VirtualCamera* Choose(const World& world);

    BOOST_DESCRIBE_CLASS(CameraDriver, (), (blendTime), (), ())

protected:
    void OnBeforeDraw() override;

private:
    void Apply(const CameraPose& pose);
    CameraPose Current() const;

    Handle<VirtualCamera> live_;
    CameraPose from_;
    float elapsed_ = 0;
    bool blending_ = false;
};

} // namespace engine
