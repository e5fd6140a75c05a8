#pragma once

#include "platform/engine/gpu/mesh.h"
#include "platform/engine/scene_drawing/drawable.h"
#include "platform/engine/scene_drawing/render_fields.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

enum class SolidKind : std::uint8_t { RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Plane, Lathe, Extrusion };
BOOST_DESCRIBE_ENUM(SolidKind, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Plane, Lathe, Extrusion)

/// One solid of a mesh authored as data. `size` is the solid's extent in metres: a box's sides; a sphere's
/// extents on each axis (unequal extents give an ellipsoid); the diameter (x) and height (y) of capsules,
/// cylinders and cones; a torus's outer diameter (x); a plane's x and z; an extrusion's depth (z). `rounding`
/// is a box's corner radius, a torus's tube radius or a cone's top radius. A lathe revolves `profile`
/// (distance from the axis, height) around y; an extrusion pushes the polygon `profile` of the xy plane
/// along z (see solids.h for both).
struct SolidPart {
    SolidKind kind = SolidKind::RoundedBox;
    glm::vec3 size{1.0f};
    float rounding = 0;
    int segments = 16;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; ///< Euler degrees, as for transforms.
    glm::vec4 colour{1.0f};
    std::vector<glm::vec2> profile{};
    bool smooth = false; ///< A lathe's surface is smooth between profile points instead of creased at each.
};
BOOST_DESCRIBE_STRUCT(SolidPart, (), (kind, size, rounding, segments, position, rotation, colour, profile, smooth))

/// The triangles of `parts` merged into one mesh in the parts' own space. Throws std::invalid_argument for a
/// lathe or extrusion whose profile solids.h rejects.
MeshData BuildSolids(const std::vector<SolidPart>& parts);

/// Draws a mesh at its object with a material and per-draw properties (tint, fade, hit flash). The mesh is
/// either given by code or built from `parts` when first drawn; change `parts` and call `Rebuild` to remake it.
/// Renderers with equal parts share one built mesh while any of them holds it, so that spawning a template
/// again (a projectile, a hero) builds nothing.
class MeshRenderer : public Drawable {
public:
    std::vector<SolidPart> parts;
    Material material;
    DrawProperties properties;

    /// Draws `data` instead of `parts`, uploaded when first drawn, so that no GL context is needed now.
    void SetMeshData(MeshData data);
    /// The triangles given by `SetMeshData`, or null.
    const MeshData* Data() const { return data_.get(); }
    /// The mesh drawn, once built or given; null before the first draw.
    const Mesh* DrawnMesh() const { return mesh_.get(); }
    /// Forgets the built mesh, so that the next draw builds it from `parts` (or the given data) again.
    void Rebuild() { mesh_.reset(); }
    void Submit(Renderer& renderer) override;

    BOOST_DESCRIBE_CLASS(MeshRenderer, (), (parts, material, properties, Rebuild), (), ())

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<const MeshData> data_;
};

} // namespace engine
