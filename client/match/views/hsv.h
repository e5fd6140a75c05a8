#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

namespace client {

/// Colours the image on its own object from hue, saturation and value (each 0 to 1) every frame, keeping the
/// image's alpha, so that a colour can be authored, or animated, by those three.
class HSV : public engine::Component {
public:
    float H = 0;
    float S = 0;
    float V = 1;
    BOOST_DESCRIBE_CLASS(HSV, (), (H, S, V), (), ())

    /// The RGB colour of (h, s, v); the hue wraps around, saturation and value are clamped to 0..1.
    static glm::vec3 ToRgb(float h, float s, float v);

protected:
    void Update() override;

private:
    engine::Handle<engine::ImageView> image_;
    bool looked_ = false;
};

/// Registers the component above for the view templates.
void RegisterHsv();

} // namespace client
