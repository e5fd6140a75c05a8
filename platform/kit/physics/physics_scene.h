#pragma once

#include "platform/kit/physics/body.h"
#include "platform/kit/physics/contact.h"
#include "platform/kit/physics/convex_polygon.h"
#include "platform/kit/physics/hit_list.h"
#include "platform/kit/physics/physics_settings.h"
#include "platform/kit/physics/static_collider_index.h"
#include "platform/kit/physics/transform2d.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kit {

/// One body of the scene: pointers into the frame's entity block, read and written in place, and an opaque id by
/// which the game knows the entity. `Header` is never read by the physics; it is handed back in contacts and hits.
struct BodyEntry {
    void* Header = nullptr;
    PhysicsBody2D* Body = nullptr;
    Transform2D* Transform = nullptr;
    std::uint32_t UserId = 0;
};

/// The 2D physics of one frame: the frame's bodies, the map's static colliders and the settings in the frame's
/// globals. Only the bodies and transforms hold state; the scene keeps nothing across steps but reusable buffers,
/// so a frame copied into another frame simulates identically in the other frame's scene.
///
/// A step integrates velocities (gravity, forces, linear drag) and positions, finds every touching pair, reports
/// each pair once, in entry order and then static index order, to the listener, and resolves the pairs it lets
/// through: impulses with the combined restitution (the larger) and friction (the geometric mean) and a push
/// apart of the overlap beyond the allowance. The step is split into the settings' substeps, or into more (up to
/// 16) when a body would otherwise move further in one substep than its thinnest half-width, so that fast bodies
/// do not pass through thin colliders. Triggers, kinematic pairs and kinematic-static pairs are reported
/// but never resolved. Bodies do not sleep; contacts change velocities but not spins.
class PhysicsScene2D {
public:
    /// `settings` and `statics` (which may be null: no static colliders) must outlive the scene. `layers` overrides
    /// the layer table of the settings when given, and must then outlive the scene too.
    PhysicsScene2D(const PhysicsSettings* settings, std::span<const BodyEntry> entries,
                   const StaticColliderIndex* statics, PolygonLookup polygons,
                   const CollisionLayerMatrix* layers = nullptr);
    PhysicsScene2D(const PhysicsScene2D&) = delete;
    PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

    /// Advances every enabled body by `deltaTime` seconds, reporting
    /// contacts to `listener` (null resolves every pair). Throws std::logic_error when called from a listener, and
    /// passes on whatever a listener throws; std::out_of_range for a polygon body whose polygon is unknown.
    void Step(FP deltaTime, ContactListener2D* listener);

    [[nodiscard]] std::span<const BodyEntry> Entries() const { return entries_; }
    [[nodiscard]] const StaticColliderIndex* Statics() const { return statics_; }
    [[nodiscard]] const PhysicsSettings& Settings() const { return *settings_; }
    /// Radius of a circle around the body's shape centre that holds the shape whatever its rotation.
    [[nodiscard]] FP BroadRadius(const PhysicsBody2D& body) const;
    /// Whether bodies on these two layers may touch.
    [[nodiscard]] bool LayersTouch(std::int32_t a, std::int32_t b) const;

    /// Every enabled collider on a layer of `layerMask` that overlaps or touches the circle; body entries in
    /// entry order first, then static colliders by index.
    [[nodiscard]] HitList OverlapCircle(FPVector2 centre, FP radius, std::uint32_t layerMask);
    /// The first collider met on the segment from `start` to `end`, nearest first; ties go to body entries before
    /// static colliders, then to the lower index.
    [[nodiscard]] std::optional<QueryHit> LineCast(FPVector2 start, FPVector2 end, std::uint32_t layerMask);
    /// Every collider met on the segment, sorted as `LineCast` orders them.
    [[nodiscard]] HitList LineCastAll(FPVector2 start, FPVector2 end, std::uint32_t layerMask);
    /// Every collider met by a ray along `direction` (any length, not zero) up to `distance`; distances beyond
    /// `FP::UseableMax` are treated as that.
    [[nodiscard]] HitList RayCastAll(FPVector2 origin, FPVector2 direction, FP distance, std::uint32_t layerMask);

private:
    struct Candidate {
        std::int32_t a;
        std::int32_t b;
        bool bIsStatic;
    };
    struct Verdict {
        std::uint64_t key;
        bool resolve;
    };
    struct Resolution {
        Candidate pair;
        Manifold2D manifold;
        FP restitution;
        FP friction;
    };

    [[nodiscard]] const ConvexPolygon2D* PolygonOf(const PhysicsBody2D& body) const;
    [[nodiscard]] bool Participates(std::int32_t entry) const;
    [[nodiscard]] WorldShape PlaceEntry(std::int32_t entry, WorldShapeStorage& storage) const;
    [[nodiscard]] ColliderRef2D RefOf(std::int32_t index, bool isStatic) const;
    [[nodiscard]] std::int32_t SubstepsAgainstTunnelling(FP deltaTime) const;
    [[nodiscard]] FP ThinnestReach(const PhysicsBody2D& body) const;
    void Integrate(FP dt, std::span<const FPVector2> forces);
    void FindCandidates();
    void CollectStatics(const Bounds2D& bounds);
    void ReportAndCollect(ContactListener2D* listener);
    void Solve(std::int32_t iterations);
    void RayQuery(FPVector2 origin, FPVector2 direction, FP distance, std::uint32_t layerMask, HitList::Buffer& out);
    [[nodiscard]] std::unique_ptr<HitList::Buffer> Borrow();

    /// Hit lists made with the scene, so that queries nested this deep, each meeting this many colliders, never
    /// allocate: contact hooks query inside the step, and their checks query again.
    static constexpr std::size_t ReadyHitLists = 8;
    static constexpr std::size_t HitsWithoutGrowing = 256;

    const PhysicsSettings* settings_;
    std::vector<BodyEntry> entries_;
    const StaticColliderIndex* statics_;
    PolygonLookup polygons_;
    const CollisionLayerMatrix* layers_;
    bool stepping_ = false;

    std::vector<std::int32_t> active_;
    std::vector<Bounds2D> bounds_;
    std::vector<FPVector2> forces_;
    std::vector<Candidate> candidates_;
    std::vector<Verdict> verdicts_;
    std::vector<Resolution> resolutions_;
    std::vector<std::int32_t> staticScratch_;
    std::vector<std::uint32_t> staticMarks_;
    std::uint32_t mark_ = 0;
    HitList::Pool pool_;
};

} // namespace kit
