#pragma once

#include "platform/engine/gpu/material.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene_drawing/render_fields.h"

#include <boost/describe.hpp>

#include <vector>

namespace engine {

/// Compiles the renderer's programs for the shadings of `shaderVariantCollection` when it starts: the scene
/// renderer takes the request before it draws its next frame, so that the first spawn wall or marker of a
/// match costs no frame a compile.
class WarmUpShaders : public Component {
public:
    std::vector<Shading> shaderVariantCollection;

    /// The shadings asked for since the last call, in order; the scene renderer takes them.
    static std::vector<Shading> TakeRequests();

    BOOST_DESCRIBE_CLASS(WarmUpShaders, (), (shaderVariantCollection), (), ())

protected:
    void Start() override;
};

} // namespace engine
