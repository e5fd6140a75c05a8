#pragma once

#include "client/match/lazy_get_component.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

namespace client {

/// The local hero's ground marker: shown and coloured by the hero's view while the local hero lives.
class CharacterIndicator : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(CharacterIndicator, (), (), (), ())

    /// Tints everything the marker draws on its own object and its active children.
    void SetColor(glm::vec4 color) {
        for (engine::MeshRenderer* renderer : images.Get(*this)) renderer->properties.tint = color;
    }

    LazyGetComponents<engine::MeshRenderer> images = LazyGetComponents<engine::MeshRenderer>::InChildren(false);
};

} // namespace client
