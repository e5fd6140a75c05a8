#pragma once

#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>

namespace engine {

/// Shows its children through its rectangle, clipped, moved by `offset`: the mouse wheel and a drag of a
/// finger or the mouse scroll them, never past the content's ends. A press that starts a drag on a button
/// inside does not click it. Draws a thin bar while the content is taller than the view.
class ScrollView : public Widget {
public:
    bool vertical = true;
    bool horizontal = false;
    glm::vec2 offset{0.0f}; ///< Reference units the content is moved up and left.
    float wheelStep = 60;   ///< Reference units a wheel notch scrolls.
    bool showScrollbar = true;

    /// Called by the layout: the view's and the content's sizes (units) and the pixels per unit; keeps
    /// `offset` within reach.
    void SetExtent(glm::vec2 view, glm::vec2 content, float scale);
    /// The largest offset the content allows.
    glm::vec2 MaxOffset() const;
    void ScrollTo(glm::vec2 newOffset);

    void Draw(UiPainter& painter, const WidgetPlace& place) override;
    bool Scrolls() const override { return true; }
    void OnScroll(glm::vec2 notches) override;
    void OnDrag(const PointerEvent& event) override;

    BOOST_DESCRIBE_CLASS(ScrollView, (Widget), (vertical, horizontal, offset, wheelStep, showScrollbar), (), ())

private:
    glm::vec2 view_{0.0f};
    glm::vec2 content_{0.0f};
    float scale_ = 1;
};

} // namespace engine
