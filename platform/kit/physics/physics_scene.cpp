/*
 * Steps the bodies of one frame through time and answers overlap and ray queries against the same
 * bodies and static colliders. `Step` runs its substeps through a fixed chain: `Integrate` moves
 * the bodies, `FindCandidates` pairs them by bounds, `ReportAndCollect` measures each pair and
 * asks the listener, and `Solve` changes velocities and positions. Each stage hands over through a
 * member buffer that the next one reads, so the order cannot be changed. Queries read the bodies'
 * current state instead of those buffers, which lets a listener query in mid-step. They share only
 * `staticScratch_`, its marks and the pool of hit buffers.
 */
#include "platform/kit/physics/physics_scene.h"

#include "platform/kit/fp_math.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kit {
namespace {

// Layers wrap modulo 32, as in `LayersTouch`: layer 33 tests bit 1 and layer -1 tests bit 31. The
// wrap also keeps the shift below the width of the mask.
bool MaskHas(std::uint32_t mask, std::int32_t layer) {
    return ((mask >> (static_cast<std::uint32_t>(layer) & 31u)) & 1u) != 0;
}

// Packs a pair into one sortable number: `a` in the high half, the static flag in bit 31, `b`
// below it. Body 1 against static 2 gives 0x0000000180000002. For the same `a`, bodies sort before
// statics, which is the order in which `FindCandidates` lists pairs. Indices must not be negative,
// or they would run into the flag bit.
std::uint64_t PairKey(std::int32_t a, std::int32_t b, bool bIsStatic) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | (bIsStatic ? 0x80000000u : 0u) |
           static_cast<std::uint32_t>(b);
}

// Nearest first. The two tie-breaks leave no two different colliders equal, so the result of the
// unstable `std::sort` does not depend on the order in which hits were gathered.
bool CastOrder(const QueryHit& x, const QueryHit& y) {
    if (x.Distance != y.Distance) return x.Distance < y.Distance;
    if (x.Collider.IsStatic != y.Collider.IsStatic) return !x.Collider.IsStatic;
    return x.Collider.Index < y.Collider.Index;
}

/// The velocity kept after drag over dt: v (1 - drag dt), never reversed.
FP DragFactor(FP drag, FP dt) {
    // With drag 2 and dt 0.25 half the velocity is kept; with drag 8 the bare formula would give
    // -1, and the clamp makes it 0.
    return FPMath::Max(FP::Zero, FP::One - drag * dt);
}

} // namespace

PhysicsScene2D::PhysicsScene2D(const PhysicsSettings* settings, std::span<const BodyEntry> entries,
                               const StaticColliderIndex* statics, PolygonLookup polygons,
                               const CollisionLayerMatrix* layers)
    : settings_(settings), entries_(entries.begin(), entries.end()), statics_(statics), polygons_(std::move(polygons)),
      layers_(layers) {
    // Checked once here, because the other methods dereference the settings, bodies and transforms
    // without testing them again.
    if (settings_ == nullptr) throw std::invalid_argument("a physics scene needs settings");
    for (const BodyEntry& entry : entries_)
        if (entry.Body == nullptr || entry.Transform == nullptr)
            throw std::invalid_argument("a physics entry needs a body and a transform");
    active_.reserve(entries_.size());
    // `bounds_` and `forces_` are indexed by entry, not by position in `active_`, so they take
    // their full size now.
    bounds_.resize(entries_.size());
    forces_.resize(entries_.size());
    // One mark per static collider, sized only here: the index must not gain colliders during the
    // scene's life, or `CollectStatics` would write past the end. Zero means not yet seen, as
    // `mark_` is at least 1 whenever it is compared.
    staticMarks_.assign(statics_ != nullptr ? static_cast<std::size_t>(statics_->Count()) : 0, 0);
    // A query may list a collider once for each cell it covers; room for that up front keeps steps from allocating.
    staticScratch_.reserve(staticMarks_.size() * 4);
    candidates_.reserve(512);
    verdicts_.reserve(512);
    resolutions_.reserve(512);
    // Room for more buffers than are made at first: deeper nesting creates extra ones, and they
    // join the pool when their lists are destroyed.
    pool_.reserve(ReadyHitLists * 4);
    for (std::size_t i = 0; i < ReadyHitLists; ++i) {
        auto buffer = std::make_unique<HitList::Buffer>();
        buffer->reserve(HitsWithoutGrowing);
        pool_.push_back(std::move(buffer));
    }
}

// The layer matrix, when given, replaces the settings' table entirely. Otherwise both directions
// must agree: if entry 1 has bit 3 but entry 3 lacks bit 1, layers 1 and 3 do not touch. The masks
// are read afresh on each call, so a changed setting needs no rebuild.
bool PhysicsScene2D::LayersTouch(std::int32_t a, std::int32_t b) const {
    if (layers_ != nullptr) return layers_->Touch(a, b);
    const auto la = static_cast<std::uint32_t>(a) & 31u;
    const auto lb = static_cast<std::uint32_t>(b) & 31u;
    const auto maskA = static_cast<std::uint32_t>(settings_->LayerMasks[la]);
    const auto maskB = static_cast<std::uint32_t>(settings_->LayerMasks[lb]);
    return ((maskA >> lb) & 1u) != 0 && ((maskB >> la) & 1u) != 0;
}

// Takes the broad bounds at a default transform and subtracts the shape's offset, which leaves the
// distance from the shape's centre to the edge of the bounds.
FP PhysicsScene2D::BroadRadius(const PhysicsBody2D& body) const {
    const Bounds2D bounds = BroadBounds(body.GetShape(), {}, PolygonOf(body));
    return bounds.Max.X - body.ShapeOffset.X;
}

// Null means that the shape is not a polygon. A polygon body with an unknown asset, or a scene
// with no lookup, throws instead, so callers that have checked the shape may dereference the
// result.
const ConvexPolygon2D* PhysicsScene2D::PolygonOf(const PhysicsBody2D& body) const {
    if (body.Shape != ShapeType::Polygon) return nullptr;
    const ConvexPolygon2D* polygon = polygons_ ? polygons_(body.PolygonAsset) : nullptr;
    if (polygon == nullptr) throw std::out_of_range("unknown polygon asset " + std::to_string(body.PolygonAsset));
    return polygon;
}

// Tested again at each stage rather than remembered, because a listener may disable a body or
// change its shape between finding a pair and measuring it.
bool PhysicsScene2D::Participates(std::int32_t entry) const {
    const PhysicsBody2D& body = *entries_[static_cast<std::size_t>(entry)].Body;
    return body.IsEnabled() && body.Shape != ShapeType::None;
}

WorldShape PhysicsScene2D::PlaceEntry(std::int32_t entry, WorldShapeStorage& storage) const {
    const BodyEntry& e = entries_[static_cast<std::size_t>(entry)];
    return PlaceShape(e.Body->GetShape(), *e.Transform, PolygonOf(*e.Body), storage);
}

// Static colliders have no entity behind them, so their user id is 0 and their header null;
// `Index` then counts static colliders instead of entries.
ColliderRef2D PhysicsScene2D::RefOf(std::int32_t index, bool isStatic) const {
    if (isStatic) return {true, index, 0, nullptr, statics_->Collider(index).IsTrigger};
    const BodyEntry& e = entries_[static_cast<std::size_t>(index)];
    return {false, index, e.UserId, e.Header, e.Body->IsTrigger()};
}

void PhysicsScene2D::Step(FP deltaTime, ContactListener2D* listener) {
    if (stepping_) throw std::logic_error("a physics step cannot start inside another");
    stepping_ = true;
    // Clears the flag on every way out, including an exception from a listener. It is built only
    // after the check above, so a refused nested call leaves the outer step's flag set.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{stepping_};

    // The larger demand wins: with 2 substeps in the settings and a body that needs 5, the whole
    // scene runs 5. The count is taken once, from the velocities at the start of the step.
    const std::int32_t substeps = std::max({1, settings_->Substeps, SubstepsAgainstTunnelling(deltaTime)});
    const std::int32_t iterations = std::max(1, settings_->SolverIterations);
    const FP dt = substeps == 1 ? deltaTime : deltaTime / FP(substeps);
    // Forces are taken off the bodies first, so that a step left by an exception never applies them twice.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        PhysicsBody2D& body = *entries_[i].Body;
        // The saved force acts in every substep. A disabled body keeps its `Force` for a later
        // step, and its zero here means that a listener enabling it in mid-step does not bring
        // that force in early.
        forces_[i] = body.IsEnabled() ? body.Force : FPVector2::Zero;
        if (body.IsEnabled()) body.Force = FPVector2::Zero;
    }
    // Cleared once per step and not per substep, so that a pair touching in several substeps is
    // reported once and its first verdict holds for the rest of the step.
    verdicts_.clear();
    for (std::int32_t s = 0; s < substeps; ++s) {
        Integrate(dt, forces_);
        FindCandidates();
        ReportAndCollect(listener);
        Solve(iterations);
    }
}

// Finds how many substeps keep each body's travel within its thinnest reach, and returns the
// largest count. A body travelling 3.5 with a reach of 1 needs floor(3.5) + 1 = 4, or 0.875 per
// substep.
std::int32_t PhysicsScene2D::SubstepsAgainstTunnelling(FP deltaTime) const {
    constexpr std::int64_t most = 16;
    std::int64_t needed = 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!Participates(static_cast<std::int32_t>(i))) continue;
        const PhysicsBody2D& body = *entries_[i].Body;
        if (body.Velocity == FPVector2::Zero) continue;
        const FP travel = FPMath::Magnitude(body.Velocity) * FPMath::Abs(deltaTime);
        // The floor of 1/64 keeps the division below from meeting a zero or negative reach.
        const FP size = FPMath::Max(FP::FromRaw(FP::OneRaw / 64), ThinnestReach(body));
        if (travel <= size) continue;
        // Travel of 16 reaches or more gets the cap without dividing, so a very fast, thin body
        // cannot produce a huge quotient.
        const std::int64_t steps = travel >= size * FP(most) ? most : (travel / size).AsLongFloor() + 1;
        needed = std::max(needed, std::min(steps, most));
    }
    return static_cast<std::int32_t>(needed);
}

// Distance from the shape's centre to its nearest side, plus the rounding radius. A box with
// extents 2 by 0.25 and radius 0.1 gives 0.35.
FP PhysicsScene2D::ThinnestReach(const PhysicsBody2D& body) const {
    switch (body.Shape) {
    case ShapeType::Circle:
        return body.Radius;
    case ShapeType::Box:
        return FPMath::Min(body.Extents.X, body.Extents.Y) + body.Radius;
    case ShapeType::Polygon: {
        const ConvexPolygon2D* polygon = PolygonOf(body);
        // The dot product of an edge's normal with a vertex on that edge is the edge's distance
        // from the polygon's origin; the smallest one is the reach.
        FP reach = FP::MaxValue;
        for (std::size_t i = 0; i < polygon->Vertices.size() && i < polygon->Normals.size(); ++i)
            reach = FPMath::Min(reach, FPVector2::Dot(polygon->Normals[i], polygon->Vertices[i]));
        return reach + body.Radius;
    }
    default:
        return FP::MaxValue;
    }
}

void PhysicsScene2D::Integrate(FP dt, std::span<const FPVector2> forces) {
    const FPVector2 gravity(settings_->Gravity.X, settings_->Gravity.Y);
    const FP minSpeed = settings_->MinLinearIntegration;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        PhysicsBody2D& body = *entries_[i].Body;
        if (!body.IsEnabled()) continue;
        // Kinematic bodies ignore gravity, forces and drag, but still move and turn by the
        // velocities the game gives them.
        if (!body.IsKinematic()) {
            const FPVector2 acceleration = gravity + forces[i] * body.MassInverse();
            if (acceleration != FPVector2::Zero) body.Velocity += acceleration * dt;
            if (body.LinearDrag.RawValue != 0) body.Velocity *= DragFactor(body.LinearDrag, dt);
            if (body.AngularDrag.RawValue != 0) body.AngularVelocity *= DragFactor(body.AngularDrag, dt);
        }
        Transform2D& transform = *entries_[i].Transform;
        // Below the threshold only the movement is skipped. The velocity is kept, so gravity can
        // build it up over several substeps until the body starts to move.
        if (minSpeed.RawValue <= 0 || FPMath::Magnitude(body.Velocity) >= minSpeed)
            transform.Position += body.Velocity * dt;
        if (settings_->UseAngularVelocity && !body.HasFlag(BodyFreezeRotation) && body.AngularVelocity.RawValue != 0)
            transform.Rotation += body.AngularVelocity * dt;
    }
}

// Fills `staticScratch_` with the static colliders near `bounds`, each once and in ascending
// index: 7, 3, 7 becomes 3, 7. Each call overwrites the previous result, so a caller must finish
// its loop before anything else collects. Without a static index the list stays empty, and the
// callers' loops never touch the null pointer.
void PhysicsScene2D::CollectStatics(const Bounds2D& bounds) {
    staticScratch_.clear();
    if (statics_ == nullptr) return;
    statics_->CollectCandidates(bounds, staticScratch_);
    // A new mark value makes all older marks stale without clearing the array. When the counter
    // wraps to 0, marks from long ago could match again, so the array is wiped and counting
    // restarts at 1.
    if (++mark_ == 0) {
        std::fill(staticMarks_.begin(), staticMarks_.end(), 0);
        mark_ = 1;
    }
    std::size_t kept = 0;
    for (std::int32_t index : staticScratch_) {
        std::uint32_t& seen = staticMarks_[static_cast<std::size_t>(index)];
        if (seen == mark_) continue;
        seen = mark_;
        // Compacts in place: `kept` never passes the position being read, so no unread index is
        // overwritten.
        staticScratch_[kept++] = index;
    }
    staticScratch_.resize(kept);
    // Sorting makes the order of contacts and overlap hits independent of the order in which the
    // index returns its cells.
    std::sort(staticScratch_.begin(), staticScratch_.end());
}

// Runs after `Integrate`, since the bounds must describe the moved bodies. `bounds_` is refreshed
// only for participating entries; the other slots may hold old values and are not read.
void PhysicsScene2D::FindCandidates() {
    active_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!Participates(static_cast<std::int32_t>(i))) continue;
        const BodyEntry& e = entries_[i];
        bounds_[i] = BroadBounds(e.Body->GetShape(), *e.Transform, PolygonOf(*e.Body));
        active_.push_back(static_cast<std::int32_t>(i));
    }
    candidates_.clear();
    for (std::size_t ai = 0; ai < active_.size(); ++ai) {
        const std::int32_t a = active_[ai];
        const Bounds2D& bounds = bounds_[static_cast<std::size_t>(a)];
        const std::int32_t layer = entries_[static_cast<std::size_t>(a)].Body->Layer;
        // Starting behind `ai` yields each pair of bodies once, with the lower entry as `a`. Both
        // `PairKey` and the reporting order rely on this.
        for (std::size_t bi = ai + 1; bi < active_.size(); ++bi) {
            const std::int32_t b = active_[bi];
            if (LayersTouch(layer, entries_[static_cast<std::size_t>(b)].Body->Layer) &&
                bounds.Overlaps(bounds_[static_cast<std::size_t>(b)]))
                candidates_.push_back({a, b, false});
        }
        CollectStatics(bounds);
        for (std::int32_t s : staticScratch_) {
            if (LayersTouch(layer, statics_->Collider(s).Layer) && bounds.Overlaps(statics_->Shape(s).Bounds))
                candidates_.push_back({a, s, true});
        }
    }
}

// Turns candidates into resolutions: measure the exact contact, find or ask for the verdict, then
// drop pairs that cannot be pushed. The listener may query the scene here, because `candidates_`
// is already complete and queries do not change it.
void PhysicsScene2D::ReportAndCollect(ContactListener2D* listener) {
    resolutions_.clear();
    WorldShapeStorage storageA;
    WorldShapeStorage storageB;
    // Places both shapes from their current transforms, so changes made by the listener for an
    // earlier pair count at once. It returns false when the pair does not touch or a side no
    // longer takes part.
    const auto measure = [&](const Candidate& c, Manifold2D& manifold) {
        if (!Participates(c.a) || (!c.bIsStatic && !Participates(c.b))) return false;
        const WorldShape a = PlaceEntry(c.a, storageA);
        const WorldShape b = c.bIsStatic ? statics_->Shape(c.b) : PlaceEntry(c.b, storageB);
        return Collide(a, b, manifold);
    };
    for (const Candidate& c : candidates_) {
        Manifold2D manifold;
        if (!measure(c, manifold)) continue;
        const std::uint64_t key = PairKey(c.a, c.b, c.bIsStatic);
        // `verdicts_` is kept sorted by key. The search yields either the pair's verdict or the
        // place where a new one must be inserted.
        const auto known = std::lower_bound(verdicts_.begin(), verdicts_.end(), key,
                                            [](const Verdict& v, std::uint64_t k) { return v.key < k; });
        bool resolve = true;
        if (known != verdicts_.end() && known->key == key) {
            resolve = known->resolve;
        } else {
            const Contact2D contact{RefOf(c.a, false), RefOf(c.b, c.bIsStatic), manifold};
            const auto position = known - verdicts_.begin();
            resolve = listener == nullptr || listener->OnContact(*this, contact);
            // Stored before measuring again, so a pair that the listener has moved apart is still
            // not reported a second time if it touches in a later substep.
            verdicts_.insert(verdicts_.begin() + position, Verdict{key, resolve});
            // The listener may have moved, reshaped or disabled either side: measure again.
            if (resolve && listener != nullptr && !measure(c, manifold)) continue;
        }
        if (!resolve) continue;
        const PhysicsBody2D& a = *entries_[static_cast<std::size_t>(c.a)].Body;
        const StaticCollider2D* wall = c.bIsStatic ? &statics_->Collider(c.b) : nullptr;
        const PhysicsBody2D* b = c.bIsStatic ? nullptr : entries_[static_cast<std::size_t>(c.b)].Body;
        // Tested after the report: triggers are reported like other colliders but push nothing.
        if (a.IsTrigger() || (wall != nullptr ? wall->IsTrigger : b->IsTrigger())) continue;
        const FP inverseMass = a.MassInverse() + (b != nullptr ? b->MassInverse() : FP::Zero);
        // Neither side can be moved, as with two kinematic bodies, and `Solve` would have to
        // divide by this sum.
        if (inverseMass.RawValue <= 0) continue;
        const PhysicsMaterial other = wall != nullptr ? wall->Material : b->GetMaterial();
        // Restitutions of 0.2 and 0.7 combine to 0.7; frictions of 0.4 and 0.9 combine to the root
        // of 0.36, which is 0.6.
        const FP restitution = FPMath::Max(a.Restitution, other.Restitution);
        // Absurd coefficients may wrap when multiplied; they then give no friction rather than an error.
        const FP friction = FPMath::Sqrt(
            FPMath::Max(FP::Zero, FPMath::Max(FP::Zero, a.Friction) * FPMath::Max(FP::Zero, other.Friction)));
        resolutions_.push_back({c, manifold, restitution, friction});
    }
}

// Applies impulses pair by pair, each seeing the velocities left by the one before, and repeats so
// that bodies in several contacts settle towards a common answer. The order of `resolutions_`
// therefore affects the result. Overlap is corrected once, after all the passes.
void PhysicsScene2D::Solve(std::int32_t iterations) {
    for (std::int32_t iteration = 0; iteration < iterations; ++iteration) {
        for (const Resolution& r : resolutions_) {
            PhysicsBody2D& a = *entries_[static_cast<std::size_t>(r.pair.a)].Body;
            PhysicsBody2D* b = r.pair.bIsStatic ? nullptr : entries_[static_cast<std::size_t>(r.pair.b)].Body;
            // A later report's listener may have disabled either side.
            if (!a.IsEnabled() || (b != nullptr && !b->IsEnabled())) continue;
            const FP inverseA = a.MassInverse();
            const FP inverseB = b != nullptr ? b->MassInverse() : FP::Zero;
            const FPVector2 normal = r.manifold.Normal;
            const FPVector2 relative = (b != nullptr ? b->Velocity : FPVector2::Zero) - a.Velocity;
            const FP approach = FPVector2::Dot(relative, normal);
            // The normal points from `a` to `b`, so a negative value means that the sides are
            // closing. Separating pairs are skipped, which also keeps later passes from adding the
            // bounce again.
            if (approach.RawValue >= 0) continue;
            const FP inverseMass = inverseA + inverseB;
            // Body `a` with inverse mass 1 meets a wall at speed 2 with restitution 0.5: approach
            // is -2, the impulse is 1.5 * 2 = 3, and the velocity along the normal goes from 2 to
            // -1.
            const FP normalImpulse = -(FP::One + r.restitution) * approach / inverseMass;
            FPVector2 impulse = normal * normalImpulse;
            const FPVector2 sliding = relative - normal * approach;
            if (r.friction.RawValue > 0 && sliding != FPVector2::Zero) {
                const FPVector2 tangent = FPMath::Normalize(sliding);
                const FP limit = r.friction * normalImpulse;
                // Friction aims to stop the sliding but may not exceed its share of the normal
                // impulse. With friction 0.5, normal impulse 3, inverse mass 1 and sliding speed
                // 4, the wanted -4 is clamped to -1.5, which leaves a sliding speed of 2.5.
                const FP tangentImpulse =
                    FPMath::Clamp(-FPVector2::Dot(relative, tangent) / inverseMass, -limit, limit);
                impulse += tangent * tangentImpulse;
            }
            a.Velocity -= impulse * inverseA;
            if (b != nullptr) b->Velocity += impulse * inverseB;
        }
    }
    const FP allowance = settings_->PenetrationAllowance;
    const FP share = settings_->PenetrationCorrection;
    for (const Resolution& r : resolutions_) {
        // Uses the overlap measured before the impulses. The allowance leaves resting bodies
        // slightly in contact, so they do not part and meet again in turn.
        const FP excess = r.manifold.Penetration - allowance;
        if (excess.RawValue <= 0 || share.RawValue <= 0) continue;
        PhysicsBody2D& a = *entries_[static_cast<std::size_t>(r.pair.a)].Body;
        PhysicsBody2D* b = r.pair.bIsStatic ? nullptr : entries_[static_cast<std::size_t>(r.pair.b)].Body;
        if (!a.IsEnabled() || (b != nullptr && !b->IsEnabled())) continue;
        const FP inverseA = a.MassInverse();
        const FP inverseB = b != nullptr ? b->MassInverse() : FP::Zero;
        // The push is split by inverse mass. An overlap of 0.05 with allowance 0.01 and share 0.5
        // gives 0.02, so two bodies of equal mass move 0.01 each. Only positions change, so the
        // correction adds no speed.
        const FPVector2 push = r.manifold.Normal * (excess * share / (inverseA + inverseB));
        entries_[static_cast<std::size_t>(r.pair.a)].Transform->Position -= push * inverseA;
        if (b != nullptr) entries_[static_cast<std::size_t>(r.pair.b)].Transform->Position += push * inverseB;
    }
}

// Pooled buffers are already empty, as `HitList` clears them on return, and they keep their
// capacity. An empty pool is no error: a new buffer is made and joins the pool later.
std::unique_ptr<HitList::Buffer> PhysicsScene2D::Borrow() {
    if (pool_.empty()) {
        auto buffer = std::make_unique<HitList::Buffer>();
        buffer->reserve(HitsWithoutGrowing);
        return buffer;
    }
    std::unique_ptr<HitList::Buffer> buffer = std::move(pool_.back());
    pool_.pop_back();
    return buffer;
}

// The circle is passed to `Collide` as the first shape, so the normals point from it to the
// collider. Hits need no sorting, because entries are visited in order and static candidates
// arrive sorted. Triggers are included.
HitList PhysicsScene2D::OverlapCircle(FPVector2 centre, FP radius, std::uint32_t layerMask) {
    std::unique_ptr<HitList::Buffer> out = Borrow();
    WorldShape circle;
    circle.Type = ShapeType::Circle;
    circle.Centre = centre;
    circle.Radius = radius;
    circle.Bounds = {{centre.X - radius, centre.Y - radius}, {centre.X + radius, centre.Y + radius}};
    WorldShapeStorage storage;
    Manifold2D manifold;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const BodyEntry& e = entries_[i];
        if (!Participates(index) || !MaskHas(layerMask, e.Body->Layer)) continue;
        // Bounds are computed afresh: `bounds_` dates from the last `FindCandidates`, and bodies
        // may have moved since.
        if (!circle.Bounds.Overlaps(BroadBounds(e.Body->GetShape(), *e.Transform, PolygonOf(*e.Body)))) continue;
        if (Collide(circle, PlaceEntry(index, storage), manifold))
            out->push_back({RefOf(index, false), manifold.Point, manifold.Normal, FP::Zero});
    }
    CollectStatics(circle.Bounds);
    for (std::int32_t s : staticScratch_) {
        if (!MaskHas(layerMask, statics_->Collider(s).Layer)) continue;
        if (Collide(circle, statics_->Shape(s), manifold))
            out->push_back({RefOf(s, true), manifold.Point, manifold.Normal, FP::Zero});
    }
    return HitList(std::move(out), &pool_);
}

// Appends the hits to `out` and sorts them. `direction` must have unit length, because `at` is
// used both as a distance and as the factor that gives the hit point. A negative distance finds
// nothing, while zero still tests the origin.
void PhysicsScene2D::RayQuery(FPVector2 origin, FPVector2 direction, FP distance, std::uint32_t layerMask,
                              HitList::Buffer& out) {
    if (distance.RawValue < 0) return;
    const FP reach = FPMath::Min(distance, FP::UseableMax);
    const FPVector2 end = origin + direction * reach;
    const Bounds2D segment{{FPMath::Min(origin.X, end.X), FPMath::Min(origin.Y, end.Y)},
                           {FPMath::Max(origin.X, end.X), FPMath::Max(origin.Y, end.Y)}};
    WorldShapeStorage storage;
    FP at;
    FPVector2 normal;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const BodyEntry& e = entries_[i];
        if (!Participates(index) || !MaskHas(layerMask, e.Body->Layer)) continue;
        const Bounds2D bounds = BroadBounds(e.Body->GetShape(), *e.Transform, PolygonOf(*e.Body));
        // The cheap box test comes first, but the box of a diagonal ray covers far more than the
        // ray: from (0, 0) to (10, 10) it holds a small collider at (9, 1) that the ray misses.
        // The second test rejects such cases before the shape is placed.
        if (!bounds.Overlaps(segment) || !RayMeetsBounds(bounds, origin, direction, reach)) continue;
        if (RayCast(PlaceEntry(index, storage), origin, direction, reach, at, normal))
            out.push_back({RefOf(index, false), origin + direction * at, normal, at});
    }
    if (statics_ != nullptr) {
        // Long rays cross more cells than there are colliders: then every collider is tested instead.
        if (statics_->CellsCovered(segment) <= statics_->Count()) {
            CollectStatics(segment);
        } else {
            staticScratch_.clear();
            // Filled by hand in ascending order without repeats, the same form that
            // `CollectStatics` delivers.
            for (std::int32_t s = 0; s < statics_->Count(); ++s) staticScratch_.push_back(s);
        }
        for (std::int32_t s : staticScratch_) {
            const WorldShape& shape = statics_->Shape(s);
            if (!MaskHas(layerMask, statics_->Collider(s).Layer) || !shape.Bounds.Overlaps(segment)) continue;
            if (!RayMeetsBounds(shape.Bounds, origin, direction, reach)) continue;
            if (RayCast(shape, origin, direction, reach, at, normal))
                out.push_back({RefOf(s, true), origin + direction * at, normal, at});
        }
    }
    std::sort(out.begin(), out.end(), CastOrder);
}

// Only the heading of `direction` counts, not its length: (0, 2) with distance 5 reaches 5 units,
// not 10.
HitList PhysicsScene2D::RayCastAll(FPVector2 origin, FPVector2 direction, FP distance, std::uint32_t layerMask) {
    const FPVector2 unit = FPMath::Normalize(direction);
    if (unit == FPVector2::Zero) throw std::invalid_argument("a ray needs a direction");
    std::unique_ptr<HitList::Buffer> out = Borrow();
    RayQuery(origin, unit, distance, layerMask, *out);
    return HitList(std::move(out), &pool_);
}

// Since the direction is normalised, the hit distances are in world units from `start`, not
// fractions of the segment.
HitList PhysicsScene2D::LineCastAll(FPVector2 start, FPVector2 end, std::uint32_t layerMask) {
    const FPVector2 unit = FPMath::Normalize(end - start);
    std::unique_ptr<HitList::Buffer> out = Borrow();
    // A segment of no length meets what contains its point.
    RayQuery(start, unit == FPVector2::Zero ? FPVector2::Up : unit, FPMath::Distance(start, end), layerMask, *out);
    return HitList(std::move(out), &pool_);
}

// Gathers and sorts every hit, then copies the first. The copy is needed because the list's buffer
// is cleared and returned to the pool when this method ends.
std::optional<QueryHit> PhysicsScene2D::LineCast(FPVector2 start, FPVector2 end, std::uint32_t layerMask) {
    const HitList hits = LineCastAll(start, end, layerMask);
    if (hits.Empty()) return std::nullopt;
    return hits[0];
}

} // namespace kit
