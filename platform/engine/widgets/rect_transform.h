#pragma once

#include "platform/engine/gpu/canvas.h"
#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

namespace engine {

/// The rectangle of a widget inside its parent's, in reference units of its canvas, y downward. Anchors are
/// fractions of the parent (0, 0 is its top left, 1, 1 its bottom right): equal anchors pin a point, apart
/// they stretch with the parent. `size` is added to the anchors' span, and `offset` moves the pivot
/// from the anchors' point. The object's scale (x, y) scales the laid-out rectangle about the pivot, children
/// and text included, for pops and pulses.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f};
    bool ignoreLayout = false; ///< Placed by its anchors even under a row, column or grid.

    /// The rectangle in pixels inside `parent` (pixels) with `scale` pixels per reference unit.
    Rect Place(const Rect& parent, float scale) const;
    /// Stretches over the whole parent with `inset` reference units kept free on each side.
    void Stretch(float inset = 0);
    /// The rectangle in pixels as last laid out (drawn or hit-tested); empty before that.
    const Rect& LaidOut() const { return laidOut_; }
    void SetLaidOut(const Rect& rect) { laidOut_ = rect; }

    BOOST_DESCRIBE_CLASS(RectTransform, (), (anchorMin, anchorMax, pivot, offset, size, ignoreLayout), (), ())

private:
    Rect laidOut_;
};

} // namespace engine
