#pragma once

#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>

namespace engine {

/// A bar that fills from the left as work is done: a sunken groove with a rounded fill, and nothing to grab.
/// It shows `value` out of `maxValue`, clamped, and never takes the pointer.
class ProgressBar : public Widget {
public:
    float value = 0;
    float maxValue = 1;

    /// How much of the bar is filled, 0 to 1; 0 when `maxValue` is not above 0.
    float FilledFraction() const;

    void Draw(UiPainter& painter, const WidgetPlace& place) override;

    BOOST_DESCRIBE_CLASS(ProgressBar, (Widget), (value, maxValue), (), ())
};

} // namespace engine
