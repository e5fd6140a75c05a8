#pragma once

#include "platform/engine/data/field_table.h"
#include "platform/engine/widgets/widget.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <vector>

namespace engine {

/// An on-off switch: a pill whose knob slides across. A click flips it, runs `onChanged` and raises `changed`.
class Toggle : public Widget {
public:
    bool on = false;
    bool interactable = true;
    std::vector<Action> onChanged;
    kit::HandlerList<bool> changed;

    /// Sets the state; with `notify` it runs `onChanged` and raises `changed` when the state changes.
    void SetOn(bool value, bool notify = true);
    void Flip() { SetOn(!on); }

    void Draw(UiPainter& painter, const WidgetPlace& place) override;
    bool TakesPointer() const override { return true; }
    void OnClick(const PointerEvent& event) override;

    BOOST_DESCRIBE_CLASS(Toggle, (Widget), (on, interactable, onChanged, Flip), (), ())

protected:
    void Update() override;

private:
    float knob_ = -1; ///< 0 off to 1 on, easing towards the state; -1 before the first draw.
};

} // namespace engine
