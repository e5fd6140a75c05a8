#pragma once

#include "platform/engine/gpu/toon_shader_manager.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene_drawing/render_fields.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace engine {

/// Holds the game's toon settings in a scene: while it is enabled, the scene renderer draws with `manager`
/// (the one enabled last, when there are several); without one it draws with the defaults.
class ToonShading : public Component {
public:
    ToonShaderManager manager;

    /// The settings in force, or null; `version` tells a reader whether they changed since it last looked.
    static const ToonShaderManager* Current(std::uint64_t* version = nullptr);

    BOOST_DESCRIBE_CLASS(ToonShading, (), (manager), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
