/*
 * Turns the stored points into one world-space polyline and leaves the points themselves
 * unchanged; fewer than two points draw nothing.
 */
#include "platform/engine/scene_drawing/line_renderer.h"

#include "platform/engine/gpu/renderer.h"
#include "platform/engine/scene/object.h"

namespace engine {

void LineRenderer::Submit(Renderer& renderer) {
    if (points.size() < 2) return;
    std::vector<glm::vec3> placed = points;
    if (!worldSpace) {
        const glm::mat4 world = GetObject().WorldMatrix();
        // The 1 makes the matrix's translation apply to the point.
        for (glm::vec3& point : placed) point = glm::vec3(world * glm::vec4(point, 1));
    }
    std::optional<glm::vec3> normal;
    if (flat) normal = GetObject().Up();
    renderer.DrawPolyline(placed, width, colour, normal, closed);
}

} // namespace engine
