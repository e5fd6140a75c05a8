#pragma once

#include "platform/engine/scene_drawing/drawable.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// A soft band through points: aim lines, rings around areas, trails. Points are in the object's space unless
/// `worldSpace`; a `flat` band lies on the object's ground plane (its up axis), otherwise it faces the camera.
class LineRenderer : public Drawable {
public:
    std::vector<glm::vec3> points;
    float width = 0.1f; ///< Metres.
    glm::vec4 colour{1.0f};
    bool closed = false;
    bool worldSpace = false;
    bool flat = true;

    void Submit(Renderer& renderer) override;

    BOOST_DESCRIBE_CLASS(LineRenderer, (), (points, width, colour, closed, worldSpace, flat), (), ())
};

} // namespace engine
