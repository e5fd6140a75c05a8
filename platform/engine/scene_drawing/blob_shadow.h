#pragma once

#include "platform/engine/scene_drawing/drawable.h"

#include <boost/describe.hpp>

namespace engine {

/// A soft round shadow on the ground under its object: the cheap shadow of figures and props. It shrinks and
/// fades as the object rises, so a jump reads at a glance.
class BlobShadow : public Drawable {
public:
    float radius = 0.6f;    ///< Metres, with the object on the ground.
    float opacity = 0.45f;  ///< At the centre, with the object on the ground.
    float groundHeight = 0; ///< The world height of the ground it lies on.
    float fadeHeight = 4;   ///< Metres above the ground at which it is gone.

    void Submit(Renderer& renderer) override;

    BOOST_DESCRIBE_CLASS(BlobShadow, (), (radius, opacity, groundHeight, fadeHeight), (), ())
};

} // namespace engine
