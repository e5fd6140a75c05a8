#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

namespace engine {
class VirtualCamera;
}

namespace client {

/// The follow part of a virtual camera: where the camera stands from the object it follows, as an offset in that
/// object's frame. Zooming tilts the offset, the screen's orientation turns it and the match camera puts it back;
/// the transposer hands it to the virtual camera on its object every frame, and at once through `Apply`.
class Transposer : public engine::Component {
public:
    glm::vec3 followOffset{0, 8, -8}; ///< Metres, in the followed object's frame.

    /// The virtual camera on this object, or null.
    [[nodiscard]] engine::VirtualCamera* virtualCamera() const;
    /// Gives the virtual camera the offset turned into world axes by the followed object's rotation; without a
    /// followed object the offset is taken in world axes.
    void Apply();

    BOOST_DESCRIBE_CLASS(Transposer, (), (followOffset, Apply), (), ())

protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }
};

} // namespace client
