#pragma once

#include "platform/engine/data/field_table.h"
#include "platform/engine/widgets/widget.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <vector>

namespace engine {

/// A value picked along a track by pressing or dragging its knob. Code may set `value` anywhere, even outside
/// the range: it is kept as set and only drawn clamped. A pointer sets values inside the range (whole numbers
/// when `integerSteps`), runs `onChanged` and raises `changed`.
class Slider : public Widget {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool integerSteps = false;
    bool interactable = true;
    std::vector<Action> onChanged;
    kit::HandlerList<float> changed;

    /// Sets `value` as given (no clamping); with `notify` it reports a change.
    void SetValue(float newValue, bool notify = true);
    /// Where the knob is drawn: the value clamped into the range, as 0 to 1.
    float DrawnFraction() const;
    /// The value a pointer at `x` pixels picks on a track laid out at `rect`, clamped and rounded.
    float ValueAt(float x, const Rect& rect) const;

    void Draw(UiPainter& painter, const WidgetPlace& place) override;
    bool TakesPointer() const override { return true; }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    BOOST_DESCRIBE_CLASS(Slider, (Widget), (value, minValue, maxValue, integerSteps, interactable, onChanged), (), ())

private:
    void Pick(glm::vec2 point);
    Rect Track(const Rect& rect) const;
};

} // namespace engine
