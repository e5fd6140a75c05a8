#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/slider.h"

#include <boost/describe.hpp>

namespace client::UI {

/// Draws a slider as a plain fill: the fill's rectangle reaches across its parent as far as the slider's
/// value lies in its range. Stacked bars (one slider per part of a reward) use it, since knobs would hide
/// the parts under them; the slider itself is then authored disabled and only holds the numbers.
class SliderFill : public engine::Component {
public:
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::RectTransform> fill;
    BOOST_DESCRIBE_CLASS(SliderFill, (), (slider, fill), (), ())

protected:
    void LateUpdate() override {
        const engine::Slider* source = slider.Get();
        engine::RectTransform* rect = fill.Get();
        if (!source || !rect) return;
        rect->anchorMin = {0, 0};
        rect->anchorMax = {source->DrawnFraction(), 1};
    }
};

} // namespace client::UI
