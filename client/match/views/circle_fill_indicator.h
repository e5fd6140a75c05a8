#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/slider.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace client {

/// A slider drawn as a ring on a dark disc, filled clockwise from the top; no pointer moves it.
class RingGauge : public engine::Slider {
public:
    glm::vec4 fill{1.0f};
    BOOST_DESCRIBE_CLASS(RingGauge, (engine::Slider), (fill), (), ())

    void Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) override;
    bool TakesPointer() const override { return false; }
};

/// A ring that fills from 0 to 1 (a revive, a plant, a defuse) over a hero, tinted in a colour.
class CircleFillIndicator : public engine::Component {
public:
    engine::Handle<engine::Slider> slider;
    std::vector<engine::Handle<engine::ImageView>> colorable;
    BOOST_DESCRIBE_CLASS(CircleFillIndicator, (), (slider, colorable), (), ())

    /// Tints the graphics of `colorable`, and the ring itself when the slider is a `RingGauge`.
    void SetColor(glm::vec4 color);
    /// No ratio hides the ring rather than showing it empty; a ratio shows it so filled.
    void SetFillRatio(std::optional<float> ratio);
    /// Fills the slider to `ratio` of its maximum 1 (a ratio above 1 shows a full ring).
    void SetFillRatio(float ratio);
};

} // namespace client
