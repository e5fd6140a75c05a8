#pragma once

#include "platform/engine/gpu/canvas.h"
#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <vector>

namespace engine {

enum class LayoutAlign : std::uint8_t { Start, Centre, End, Stretch };
BOOST_DESCRIBE_ENUM(LayoutAlign, Start, Centre, End, Stretch)

/// Places the active children of its object (those with a `RectTransform` that does not ignore layout) one
/// after another. Children keep their own sizes along the flow; across it `crossAlign` places them, and
/// Stretch makes them as wide as the inside. With `fitContent` the object's own size along the flow grows or
/// shrinks to hold them, which is what a scroll view's content wants. All lengths are reference units.
class LayoutGroup : public Component {
public:
    glm::vec4 padding{0.0f}; ///< Left, top, right, bottom.
    float spacing = 8;
    LayoutAlign mainAlign = LayoutAlign::Start; ///< Start, Centre or End of the flow (Stretch reads as Start).
    LayoutAlign crossAlign = LayoutAlign::Start;
    bool fitContent = false;

    /// Appends to `placed` the rectangles (pixels) of children of `sizes` (pixels) inside `rect` (pixels), `scale`
    /// pixels a unit.
    void Arrange(const Rect& rect, const std::vector<glm::vec2>& sizes, float scale, std::vector<Rect>& placed) const;
    /// The length along the flow that holds children of `sizes`, padding included (units).
    float ContentLength(const std::vector<glm::vec2>& sizes) const;
    /// 0 for a row (along x), 1 for a column (along y).
    virtual int FlowAxis() const = 0;

    BOOST_DESCRIBE_CLASS(LayoutGroup, (), (padding, spacing, mainAlign, crossAlign, fitContent), (), ())
};

/// Children from left to right.
class RowLayout : public LayoutGroup {
public:
    int FlowAxis() const override { return 0; }
    BOOST_DESCRIBE_CLASS(RowLayout, (LayoutGroup), (), (), ())
};

/// Children from top to bottom.
class ColumnLayout : public LayoutGroup {
public:
    int FlowAxis() const override { return 1; }
    BOOST_DESCRIBE_CLASS(ColumnLayout, (LayoutGroup), (), (), ())
};

/// Children in cells of one size, row by row: `columns` across, or as many as fit when 0. With `fitContent`
/// the object's height holds every row of a grid `RectTransform.size.x` wide.
class GridLayout : public Component {
public:
    glm::vec4 padding{0.0f}; ///< Left, top, right, bottom.
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{8.0f};
    int columns = 0;
    bool fitContent = false;

    /// The number of columns inside a width of `innerWidth` units.
    int ColumnsFor(float innerWidth) const;
    /// Appends to `placed` the cells (pixels) of `count` children inside `rect` (pixels), `scale` pixels a unit.
    void Arrange(const Rect& rect, std::size_t count, float scale, std::vector<Rect>& placed) const;
    /// The height that holds `count` children in a width of `width` units, padding included.
    float ContentHeight(std::size_t count, float width) const;

    BOOST_DESCRIBE_CLASS(GridLayout, (), (padding, cellSize, spacing, columns, fitContent), (), ())
};

} // namespace engine
