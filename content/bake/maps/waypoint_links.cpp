/*
 * Builds the walking graph between waypoints and checks that it hangs together. LinkWaypoints
 * joins each pair that is close enough and has a ClearLine past the blockers, then walks the links
 * from waypoint 0 and reports every waypoint the walk missed through read_. Links are appended,
 * and nothing here empties the lists first.
 */
#include "content/bake/maps/map_baker.h"

namespace bake {

void MapBaker::LinkWaypoints() {
    // Comparing squares avoids a root, and the limit itself still links: with a distance of 5, an
    // offset of (3, 4) gives 25, which is not above 25.
    const double reach2 = connectDistance_ * connectDistance_;
    for (std::size_t i = 0; i < waypoints_.size(); ++i)
        for (std::size_t j = 0; j < waypoints_.size(); ++j) {
            if (i == j) continue;
            const Point2 a = waypoints_[i].at;
            const Point2 b = waypoints_[j].at;
            const double dx = a.x - b.x;
            const double dy = a.y - b.y;
            if (dx * dx + dy * dy > reach2 || !ClearLine(a, b)) continue;
            waypoints_[i].next.push_back(static_cast<std::int32_t>(j));
        }
    // Without waypoints there is no index 0 to start the walk from.
    if (waypoints_.empty()) return;
    // Links are mutual, so the graph is strongly connected when every waypoint is reached from the first.
    std::vector<bool> reached(waypoints_.size(), false);
    std::vector<std::size_t> open{0};
    reached[0] = true;
    while (!open.empty()) {
        const std::size_t at = open.back();
        open.pop_back();
        for (std::int32_t next : waypoints_[at].next)
            if (!reached[static_cast<std::size_t>(next)]) {
                // Marked when pushed, so no waypoint enters the stack twice.
                reached[static_cast<std::size_t>(next)] = true;
                open.push_back(static_cast<std::size_t>(next));
            }
    }
    for (std::size_t i = 0; i < reached.size(); ++i)
        if (!reached[i])
            read_.Fail("/map", "waypoint " + std::to_string(i) + " at (" + std::to_string(waypoints_[i].at.x) + ", " +
                                   std::to_string(waypoints_[i].at.y) +
                                   ") cannot be reached from waypoint 0 in clear lines of at most " +
                                   std::to_string(connectDistance_) + ": bots would never walk there");
}

bool MapBaker::ClearLine(Point2 a, Point2 b) const {
    for (const auto& blocker : blockers_)
        if (SegmentPolygonDistance(a, b, blocker) < clearance_) return false;
    return true;
}

} // namespace bake
