/*
 * Builds triangle meshes for simple solids, with positions, normals and texture coordinates. Round
 * shapes describe a profile in the plane of axis distance and height, which `Revolve` sweeps
 * around y; the box lays a grid on each face, and the extrusion triangulates its caps. Triangles
 * go through `AddFacing`, which reads the vertex normals to choose the winding, so vertices must
 * be complete before they are joined. Each builder ends in `Finished`, directly or through
 * `Lathe`, and unusable arguments throw std::invalid_argument.
 */
#include "platform/engine/gpu/solids.h"

#include "platform/kit/log.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

/// Adds triangle a b c, turned so that it faces the way its vertex normals point; drops degenerate ones.
void AddFacing(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& pa = mesh.vertices[a].position;
    const glm::vec3 face = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // The squared length of the cross product is four times the squared area, so this drops
    // triangles under about 5e-8 in area. Grids rely on it where a row shrinks to a point on the
    // axis or two rows coincide.
    if (glm::dot(face, face) < 1e-14f) return;
    // The sum of the three normals decides the side, so callers can pass corners in either order.
    const glm::vec3 normals = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (glm::dot(face, normals) >= 0)
        mesh.AddTriangle(a, b, c);
    else
        mesh.AddTriangle(a, c, b);
}

/// Joins a grid of `columns` x `rows` vertices, laid out row after row from `first`, into quads.
void JoinGrid(MeshData& mesh, std::uint32_t first, int columns, int rows) {
    for (int row = 0; row + 1 < rows; ++row)
        for (int column = 0; column + 1 < columns; ++column) {
            // With 5 columns, column 2 of row 1 is `first` + 7.
            const auto at = [&](int c, int r) { return first + static_cast<std::uint32_t>(r * columns + c); };
            AddFacing(mesh, at(column, row), at(column + 1, row), at(column + 1, row + 1));
            AddFacing(mesh, at(column, row), at(column + 1, row + 1), at(column, row + 1));
        }
}

// One row of a surface of revolution, before it is swept around the axis.
struct ProfilePoint {
    glm::vec2 point;  ///< Distance from the axis, height.
    glm::vec2 normal; ///< Outward, in the same plane.
    float v = 0;      ///< Texture coordinate along the profile.
};

/// Revolves one strip of profile points (shared normals within the strip) around the y axis.
void Revolve(MeshData& mesh, const std::vector<ProfilePoint>& strip, int segments) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& profile : strip)
        for (int s = 0; s <= segments; ++s) {
            const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float sine = std::sin(angle), cosine = std::cos(angle);
            Vertex vertex;
            // Angle 0 points along +z, and a quarter turn leads to +x.
            vertex.position = {profile.point.x * sine, profile.point.y, profile.point.x * cosine};
            vertex.normal =
                glm::normalize(glm::vec3{profile.normal.x * sine, profile.normal.y, profile.normal.x * cosine});
            vertex.uv = {static_cast<float>(s) / static_cast<float>(segments), profile.v};
            mesh.vertices.push_back(vertex);
        }
    JoinGrid(mesh, first, segments + 1, static_cast<int>(strip.size()));
}

// Turns the direction of travel clockwise, so a profile has to run from bottom to top along its
// outer side: from (1, 0) to (1, 2) gives (1, 0), away from the axis. The two points must differ,
// since a zero vector cannot be normalised.
glm::vec2 OutwardNormal(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 along = to - from;
    return glm::normalize(glm::vec2{along.y, -along.x});
}

// Runs last, once all vertices and triangles are in place.
MeshData Finished(MeshData mesh) {
    mesh.ComputeOutlineNormals();
    return mesh;
}

// Called before any division by the count, so a zero never reaches the angle steps.
void CheckSegments(int segments, int least, std::string_view what) {
    if (segments < least) throw std::invalid_argument(kit::Format("{0} needs at least {1} segments", what, least));
}

/// A smooth profile from an arc around `centre` between two angles (radians, 0 pointing away from the axis).
void AddArc(std::vector<ProfilePoint>& strip, glm::vec2 centre, float radius, float from, float to, int steps) {
    // Adds `steps` + 1 points, both ends included. The v of 0 is a placeholder until `SetProfileV`
    // has seen the whole strip.
    for (int i = 0; i <= steps; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const glm::vec2 normal{std::cos(angle), std::sin(angle)};
        strip.push_back({centre + normal * radius, normal, 0});
    }
}

// Spreads v by distance walked, so the texture is not stretched where points lie far apart: points
// at distances 0, 1 and 4 get 0, 0.25 and 1. A strip without length gets 0 throughout.
void SetProfileV(std::vector<ProfilePoint>& strip) {
    float length = 0;
    for (std::size_t i = 1; i < strip.size(); ++i) length += glm::distance(strip[i - 1].point, strip[i].point);
    float walked = 0;
    for (std::size_t i = 0; i < strip.size(); ++i) {
        if (i > 0) walked += glm::distance(strip[i - 1].point, strip[i].point);
        strip[i].v = length > 0 ? walked / length : 0;
    }
}

/// Coordinates along one axis of a rounded box face: the rounded rim in tangent steps, then the flat middle.
std::vector<float> FaceCoordinates(float inner, float radius, int steps) {
    // Gives 2 * `steps` + 2 ascending values. Tangents of equal angles become equal angular steps
    // once the points are pushed onto the rounding. With inner 1, radius 0.5 and 2 steps the
    // values are -1.5, -1.207, -1, 1, 1.207 and 1.5. Zero steps leave just the two ends of the
    // flat middle.
    std::vector<float> values;
    for (int k = steps; k >= 1; --k)
        values.push_back(
            -inner - radius * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / static_cast<float>(steps)));
    values.push_back(-inner);
    values.push_back(inner);
    for (int k = 1; k <= steps; ++k)
        values.push_back(
            inner + radius * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / static_cast<float>(steps)));
    return values;
}

// Shoelace formula: positive for counter-clockwise corners, negative for clockwise ones. The
// modulo closes the outline from the last point to the first.
float SignedArea(std::span<const glm::vec2> polygon) {
    float area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Twice the signed area of a b c: positive when c lies left of the line from a to b, zero when it
// lies on it.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// True only for a proper crossing, where each segment has its ends strictly on opposite sides of
// the other. Segments that merely touch or overlap along a line do not count.
bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float abc = Cross(a, b, c), abd = Cross(a, b, d), cda = Cross(c, d, a), cdb = Cross(c, d, b);
    return ((abc > 0) != (abd > 0)) && ((cda > 0) != (cdb > 0)) && abc != 0 && abd != 0 && cda != 0 && cdb != 0;
}

// Compares edge pairs that share no corner, hence the start at i + 2; the cost grows with the
// square of the point count.
bool CrossesItself(std::span<const glm::vec2> polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours through the closing edge
            if (SegmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return true;
        }
    return false;
}

/// Triangulates a counter-clockwise simple polygon by clipping ears; returns index triples.
std::vector<std::uint32_t> Triangulate(std::span<const glm::vec2> polygon) {
    // Holds indices into `polygon`, not positions, so the triples stay valid while corners are
    // removed.
    std::vector<std::uint32_t> remaining(polygon.size());
    for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> triangles;
    while (remaining.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < remaining.size() && !clipped; ++i) {
            const std::uint32_t ia = remaining[(i + remaining.size() - 1) % remaining.size()];
            const std::uint32_t ib = remaining[i], ic = remaining[(i + 1) % remaining.size()];
            const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            // Points on the border of the candidate count as inside, so an ear is cut only when no
            // other remaining corner touches it.
            const bool holdsAnother = std::any_of(remaining.begin(), remaining.end(), [&](std::uint32_t other) {
                if (other == ia || other == ib || other == ic) return false;
                const glm::vec2 p = polygon[other];
                return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
            });
            if (holdsAnother) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A pass without an ear would otherwise repeat forever.
        if (!clipped) throw std::invalid_argument("Extrusion polygon is not simple");
    }
    // Each cut removes one corner, so n points give n - 2 triangles: five points take two cuts
    // plus this last one.
    triangles.insert(triangles.end(), remaining.begin(), remaining.end());
    return triangles;
}

} // namespace

MeshData RoundedBox(glm::vec3 size, float radius, int cornerSegments) {
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) throw std::invalid_argument("Rounded box needs a positive size");
    // A larger radius would make the inner box negative. At exactly half the smallest side, the
    // flat middle vanishes along that axis.
    radius = std::clamp(radius, 0.0f, std::min({size.x, size.y, size.z}) / 2);
    const int steps = radius > 0 ? std::max(cornerSegments, 1) : 0;
    // Half extents of the core box; the surface lies `radius` outside it.
    const glm::vec3 inner = size / 2.0f - radius;
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            // The two axes that span the face. Faces do not share vertices, so each has its own
            // texture square.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::vector<float> us = FaceCoordinates(inner[u], radius, steps);
            const std::vector<float> vs = FaceCoordinates(inner[v], radius, steps);
            const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
            for (const float along : vs)
                for (const float across : us) {
                    glm::vec3 onBox{};
                    onBox[axis] = side * (inner[axis] + radius);
                    onBox[u] = across;
                    onBox[v] = along;
                    // The nearest point of the core box gives the rounding its direction. For a
                    // cube of size 2 with radius 0.5, (1, 1, 0) has the core point (0.5, 0.5, 0),
                    // so the normal is (0.707, 0.707, 0) and the vertex moves to (0.854, 0.854,
                    // 0). In the flat middle the point stays where it is.
                    const glm::vec3 core = glm::clamp(onBox, -inner, inner);
                    Vertex vertex;
                    glm::vec3 faceNormal{};
                    faceNormal[axis] = side;
                    // Without rounding the point equals its core point, and the zero difference
                    // has no direction, so the face's own normal is used.
                    vertex.normal = radius > 0 ? glm::normalize(onBox - core) : faceNormal;
                    vertex.position = radius > 0 ? core + vertex.normal * radius : onBox;
                    // Taken from the flat grid before rounding, so it runs from 0 to 1 over the
                    // full size of the face.
                    vertex.uv = {across / size[u] + 0.5f, along / size[v] + 0.5f};
                    mesh.vertices.push_back(vertex);
                }
            JoinGrid(mesh, first, static_cast<int>(us.size()), static_cast<int>(vs.size()));
        }
    return Finished(std::move(mesh));
}

MeshData Sphere(float radius, int segments, int rings) {
    CheckSegments(segments, 3, "Sphere");
    CheckSegments(rings, 2, "Sphere");
    std::vector<ProfilePoint> strip;
    // Half a circle from the bottom pole to the top; the triangles that collapse at the poles are
    // dropped by `AddFacing`.
    AddArc(strip, {0, 0}, radius, -glm::half_pi<float>(), glm::half_pi<float>(), rings);
    SetProfileV(strip);
    MeshData mesh;
    Revolve(mesh, strip, segments);
    return Finished(std::move(mesh));
}

MeshData Capsule(float radius, float height, int segments, int rings) {
    CheckSegments(segments, 3, "Capsule");
    CheckSegments(rings, 2, "Capsule");
    // Half the length of the straight wall, as `height` includes both caps: height 2 and radius
    // 0.5 give 0.5. A height below twice the radius gives a sphere of that radius, taller than
    // asked.
    const float straight = std::max(height - 2 * radius, 0.0f) / 2;
    const int capSteps = std::max(rings / 2, 1);
    std::vector<ProfilePoint> strip;
    AddArc(strip, {0, -straight}, radius, -glm::half_pi<float>(), 0, capSteps);
    // The wall needs no points of its own: joining the last row of the lower arc to the first row
    // of this one forms it. When the wall has no length those rows coincide and their triangles
    // are dropped.
    AddArc(strip, {0, straight}, radius, 0, glm::half_pi<float>(), capSteps);
    SetProfileV(strip);
    MeshData mesh;
    Revolve(mesh, strip, segments);
    return Finished(std::move(mesh));
}

MeshData Cylinder(float radius, float height, int segments) {
    // Runs from the bottom centre outwards, up and back to the axis, so `OutwardNormal` points out
    // of the solid on both discs and the wall. The solid is centred on the origin.
    const glm::vec2 profile[] = {{0, -height / 2}, {radius, -height / 2}, {radius, height / 2}, {0, height / 2}};
    return Lathe(profile, segments);
}

// Stands on y = 0 rather than being centred. A positive `topRadius` cuts off the tip and adds a
// top disc; otherwise the side meets the axis in a point.
MeshData Cone(float radius, float height, int segments, float topRadius) {
    if (topRadius > 0) {
        const glm::vec2 profile[] = {{0, 0}, {radius, 0}, {topRadius, height}, {0, height}};
        return Lathe(profile, segments);
    }
    const glm::vec2 profile[] = {{0, 0}, {radius, 0}, {0, height}};
    return Lathe(profile, segments);
}

MeshData Torus(float ringRadius, float tubeRadius, int segments, int tubeSegments) {
    CheckSegments(segments, 3, "Torus");
    CheckSegments(tubeSegments, 3, "Torus");
    std::vector<ProfilePoint> strip;
    // A full turn around the tube centre, which lies `ringRadius` from the axis. The first and
    // last points coincide so that v can run from 0 to 1 without wrapping.
    AddArc(strip, {ringRadius, 0}, tubeRadius, -glm::pi<float>(), glm::pi<float>(), tubeSegments);
    SetProfileV(strip);
    MeshData mesh;
    Revolve(mesh, strip, segments);
    return Finished(std::move(mesh));
}

MeshData Lathe(std::span<const glm::vec2> profile, int segments, bool smooth) {
    CheckSegments(segments, 3, "Lathe");
    if (profile.size() < 2) throw std::invalid_argument("Lathe needs at least two profile points");
    for (const glm::vec2& point : profile)
        if (point.x < 0) throw std::invalid_argument("Lathe profile point left of the axis");
    MeshData mesh;
    if (smooth) {
        std::vector<ProfilePoint> strip;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            // Adds the unit normals of the segments before and after the point, so both weigh the
            // same whatever their length; an end point has just one.
            glm::vec2 normal{};
            if (i > 0) normal += OutwardNormal(profile[i - 1], profile[i]);
            if (i + 1 < profile.size()) normal += OutwardNormal(profile[i], profile[i + 1]);
            strip.push_back({profile[i], glm::normalize(normal), 0});
        }
        SetProfileV(strip);
        Revolve(mesh, strip, segments);
        return Finished(std::move(mesh));
    }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        // Repeated points span no surface and would have no normal.
        if (profile[i] == profile[i + 1]) continue;
        const glm::vec2 normal = OutwardNormal(profile[i], profile[i + 1]);
        // Here v follows the point index, not the distance: with four points the segments meet at
        // 1/3 and 2/3.
        const float v0 = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
        const float v1 = static_cast<float>(i + 1) / static_cast<float>(profile.size() - 1);
        // Each segment gets its own strip, so neighbours share no vertices and the edge between
        // them stays sharp.
        Revolve(mesh, {{profile[i], normal, v0}, {profile[i + 1], normal, v1}}, segments);
    }
    return Finished(std::move(mesh));
}

MeshData Extrusion(std::span<const glm::vec2> polygon, float depth) {
    if (polygon.size() < 3) throw std::invalid_argument("Extrusion needs at least three points");
    const float area = SignedArea(polygon);
    if (std::abs(area) < 1e-9f) throw std::invalid_argument("Extrusion polygon has no area");
    if (CrossesItself(polygon)) throw std::invalid_argument("Extrusion polygon crosses itself");
    std::vector<glm::vec2> outline(polygon.begin(), polygon.end());
    // `Triangulate` and the wall normals below both depend on counter-clockwise order, so a
    // clockwise outline is turned round.
    if (area < 0) std::reverse(outline.begin(), outline.end());
    const std::vector<std::uint32_t> cap = Triangulate(outline);
    MeshData mesh;
    // Both caps use the same index triples; `AddFacing` flips those of the back cap because its
    // normals point to -z.
    for (const float side : {-1.0f, 1.0f}) {
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const glm::vec2& point : outline) {
            Vertex vertex;
            vertex.position = {point.x, point.y, side * depth / 2};
            vertex.normal = {0, 0, side};
            vertex.uv = point;
            mesh.vertices.push_back(vertex);
        }
        for (std::size_t i = 0; i < cap.size(); i += 3)
            AddFacing(mesh, first + cap[i], first + cap[i + 1], first + cap[i + 2]);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // The edge turned clockwise, which is outwards for a counter-clockwise outline: from (0,
        // 0) to (1, 0) it gives (0, -1).
        const glm::vec2 normal = glm::normalize(glm::vec2{b.y - a.y, a.x - b.x});
        // Each wall has four vertices of its own, which keeps the edges towards its neighbours and
        // the caps sharp.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const glm::vec3& corner :
             {glm::vec3{a, -depth / 2}, glm::vec3{b, -depth / 2}, glm::vec3{b, depth / 2}, glm::vec3{a, depth / 2}}) {
            Vertex vertex;
            vertex.position = corner;
            vertex.normal = {normal, 0};
            vertex.uv = {corner.x + corner.y, corner.z};
            mesh.vertices.push_back(vertex);
        }
        AddFacing(mesh, first, first + 1, first + 2);
        AddFacing(mesh, first, first + 2, first + 3);
    }
    return Finished(std::move(mesh));
}

MeshData Plane(float width, float depth) {
    MeshData mesh;
    // Corners of a unit square around the origin, scaled below; adding 0.5 turns them into texture
    // coordinates from 0 to 1.
    for (const glm::vec2 corner : {glm::vec2{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        // The normal is left as `Vertex` initialises it, and `AddFacing` takes the side the plane
        // faces from that value.
        Vertex vertex;
        vertex.position = {corner.x * width, 0, corner.y * depth};
        vertex.uv = corner + 0.5f;
        mesh.vertices.push_back(vertex);
    }
    AddFacing(mesh, 0, 1, 2);
    AddFacing(mesh, 0, 2, 3);
    return Finished(std::move(mesh));
}

} // namespace engine
