/*
 * Computes where the children of rows, columns and grids go, and how much room they need. The
 * `Arrange` methods work in pixels and append to `placed` without clearing it, while
 * `ContentLength` and `GridLayout::ContentHeight` work in reference units. Rows and columns share
 * one algorithm, with `FlowAxis` choosing the vector component that runs along the flow.
 */
#include "platform/engine/widgets/layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Padding larger than the rectangle leaves a size of 0, never a negative one.
Rect Inside(const Rect& rect, const glm::vec4& padding, float scale) {
    const glm::vec2 low(padding.x * scale, padding.y * scale);
    const glm::vec2 high(padding.z * scale, padding.w * scale);
    return {rect.position + low, glm::max(rect.size - low - high, glm::vec2(0))};
}

} // namespace

void LayoutGroup::Arrange(const Rect& rect, const std::vector<glm::vec2>& sizes, float scale,
                          std::vector<Rect>& placed) const {
    const int along = FlowAxis();
    const int across = 1 - along;
    const Rect inner = Inside(rect, padding, scale);
    float total = 0;
    for (const glm::vec2& size : sizes) total += size[along];
    if (!sizes.empty()) total += spacing * scale * static_cast<float>(sizes.size() - 1);
    // In a row 300 wide with spacing 8, children of 50 and 70 total 128, so Centre starts at 86
    // and leaves 86 after the last. Children longer than the inside are not shrunk: Centre
    // overflows both ends equally, End overflows the start.
    float cursor = inner.position[along];
    if (mainAlign == LayoutAlign::Centre) cursor += (inner.size[along] - total) / 2;
    if (mainAlign == LayoutAlign::End) cursor += inner.size[along] - total;

    for (const glm::vec2& size : sizes) {
        Rect child;
        child.size = size;
        child.position[along] = cursor;
        const float room = inner.size[across] - size[across];
        child.position[across] = inner.position[across];
        if (crossAlign == LayoutAlign::Centre) child.position[across] += room / 2;
        if (crossAlign == LayoutAlign::End) child.position[across] += room;
        if (crossAlign == LayoutAlign::Stretch) child.size[across] = inner.size[across];
        placed.push_back(child);
        cursor += size[along] + spacing * scale;
    }
}

float LayoutGroup::ContentLength(const std::vector<glm::vec2>& sizes) const {
    const int along = FlowAxis();
    float total = along == 0 ? padding.x + padding.z : padding.y + padding.w;
    for (const glm::vec2& size : sizes) total += size[along];
    if (!sizes.empty()) total += spacing * static_cast<float>(sizes.size() - 1);
    return total;
}

int GridLayout::ColumnsFor(float innerWidth) const {
    if (columns > 0) return columns;
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // The last column needs no gap after it, so one spacing is added to the width: with cells of
    // 100 and spacing 8, 424 units hold (424 + 8) / 108 = 4 columns. The minimum of 1 keeps
    // callers from dividing by zero.
    return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / step)));
}

void GridLayout::Arrange(const Rect& rect, std::size_t count, float scale, std::vector<Rect>& placed) const {
    const Rect inner = Inside(rect, padding, scale);
    // Converted back to units, as `ColumnsFor` compares the width with `cellSize`.
    const int across = ColumnsFor(inner.size.x / std::max(scale, 1e-6f));
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t columnIndex = index % static_cast<std::size_t>(across);
        const std::size_t rowIndex = index / static_cast<std::size_t>(across);
        const auto column = static_cast<float>(columnIndex);
        const auto row = static_cast<float>(rowIndex);
        const glm::vec2 offset{column * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)};
        placed.push_back({inner.position + offset * scale, cellSize * scale});
    }
}

float GridLayout::ContentHeight(std::size_t count, float width) const {
    const int across = ColumnsFor(width - padding.x - padding.z);
    // Rounds up to count a part-filled row: 9 children in 4 columns give (9 + 3) / 4 = 3 rows.
    const std::size_t rowCount = (count + static_cast<std::size_t>(across) - 1) / static_cast<std::size_t>(across);
    const auto rows = static_cast<float>(rowCount);
    return padding.y + padding.w + (rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0);
}

} // namespace engine
