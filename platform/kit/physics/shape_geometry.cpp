/*
 * Places 2D shapes in world space with fixed-point arithmetic and answers overlap and ray queries
 * on the result. PlaceShape turns a local shape into a WorldShape whose vertices lie in storage
 * the caller passes in; Collide and RayCast read them through pointers, so that storage must
 * outlive the placed shape. Boxes become four-vertex polygons on the way, which leaves circles and
 * polygons as the only cases to test. The polygon tests rely on normal i being the outward unit
 * normal of the edge from vertex i to i + 1. BroadBounds and RayMeetsBounds serve as coarse checks
 * that need no placed vertices.
 */
#include "platform/kit/physics/shape_geometry.h"

#include "platform/kit/fp_math.h"

#include <stdexcept>

namespace kit {
namespace {

// The sine and cosine of one angle, computed once and reused for each vertex and normal of a
// shape.
struct Turn {
    FP Sine;
    FP Cosine = FP::One;

    explicit Turn(FP radians) {
        // A zero angle skips the trigonometry and stays with the initial values above.
        if (radians.RawValue != 0) FPMath::SinCos(radians, Sine, Cosine);
    }
    // Counter-clockwise: a quarter turn has sine 1 and cosine 0 and takes (1, 0) to (0, 1).
    [[nodiscard]] FPVector2 Apply(FPVector2 v) const { return {v.X * Cosine - v.Y * Sine, v.X * Sine + v.Y * Cosine}; }
};

Bounds2D AroundPoint(FPVector2 centre, FP reach) {
    return {{centre.X - reach, centre.Y - reach}, {centre.X + reach, centre.Y + reach}};
}

// The offset is in the shape's own frame, so it turns with the transform. With a zero offset the
// turn is not read at all, which BroadBounds relies on when it passes a zero angle.
FPVector2 ShapeCentre(const Shape2D& shape, const Transform2D& transform, const Turn& turn) {
    if (shape.Offset == FPVector2::Zero) return transform.Position;
    return transform.Position + turn.Apply(shape.Offset);
}

bool CircleCircle(const WorldShape& a, const WorldShape& b, Manifold2D& manifold) {
    const FPVector2 between = b.Centre - a.Centre;
    const FP distance = FPMath::Magnitude(between);
    const FP reach = a.Radius + b.Radius;
    // Strictly greater, so circles that just touch count as a hit with penetration 0.
    if (distance > reach) return false;
    // Equal centres give no direction to normalize, so a fixed one stands in.
    manifold.Normal = distance.RawValue == 0 ? FPVector2::Up : FPMath::Normalize(between);
    manifold.Penetration = reach - distance;
    // The middle of the overlap: with radii 2 and 1 and centres 2.5 apart the penetration is 0.5,
    // and the point lies 1.75 from a's centre, halfway between the surfaces at 1.5 and 2.
    manifold.Point = a.Centre + manifold.Normal * (a.Radius - manifold.Penetration * FP::Half);
    return true;
}

/// Polygon a against circle b.
bool PolygonCircle(const WorldShape& a, const WorldShape& b, Manifold2D& manifold) {
    // Finds the face the circle's centre lies furthest in front of. All separations are negative
    // when the centre is inside, and then this is the face nearest to it.
    int face = 0;
    FP deepest = FP::MinValue;
    for (int i = 0; i < a.Count; ++i) {
        const FP separation = FPVector2::Dot(a.Normals[i], b.Centre - a.Vertices[i]);
        if (separation > deepest) deepest = separation, face = i;
    }
    // The polygon's own rounding radius adds to that of the circle.
    const FP reach = a.Radius + b.Radius;
    if (deepest > reach) return false;
    const FPVector2 normal = a.Normals[face];
    const FPVector2 v1 = a.Vertices[face];
    const FPVector2 v2 = a.Vertices[(face + 1) % a.Count];
    // Contact against the flat of the face. The point is the centre projected onto the face line;
    // with the centre inside, deepest is negative and the penetration exceeds reach, for example
    // 1.5 for reach 1 and deepest -0.5.
    const auto faceContact = [&] {
        manifold.Normal = normal;
        manifold.Penetration = reach - deepest;
        manifold.Point = b.Centre - normal * deepest;
        return true;
    };
    // With the centre inside or on the outline no corner can be nearer than the face, so the
    // corner tests below are skipped.
    if (deepest.RawValue <= 0) return faceContact();
    FPVector2 nearest;
    // A projection that falls before v1 or past v2 means a corner is the nearest feature, not the
    // face.
    if (FPVector2::Dot(b.Centre - v1, v2 - v1).RawValue <= 0) {
        nearest = v1;
    } else if (FPVector2::Dot(b.Centre - v2, v1 - v2).RawValue <= 0) {
        nearest = v2;
    } else {
        return faceContact();
    }
    const FPVector2 between = b.Centre - nearest;
    const FP distance = FPMath::Magnitude(between);
    // The face test alone is too generous at corners: a centre 0.8 beyond both faces of a
    // right-angled corner passes it with reach 1, yet is about 1.13 from the corner and misses.
    if (distance > reach) return false;
    manifold.Normal = distance.RawValue == 0 ? normal : FPMath::Normalize(between);
    manifold.Penetration = reach - distance;
    manifold.Point = nearest;
    return true;
}

/// The face of a whose outward normal separates b the most, and that separation.
FP MaxSeparation(const WorldShape& a, const WorldShape& b, int& face) {
    // For two boxes of half-size 1 with centres 1.5 apart along X, the face towards b gives -0.5,
    // the top and bottom -2 and the far face -3.5, so the result is -0.5. A positive result is a
    // gap, a negative one an overlap.
    FP best = FP::MinValue;
    face = 0;
    for (int i = 0; i < a.Count; ++i) {
        // The vertex of b least far along the normal decides how far this face separates the two.
        FP nearest = FP::MaxValue;
        for (int j = 0; j < b.Count; ++j)
            nearest = FPMath::Min(nearest, FPVector2::Dot(a.Normals[i], b.Vertices[j] - a.Vertices[i]));
        if (nearest > best) best = nearest, face = i;
    }
    return best;
}

// Separating-axis test over the face normals of both polygons. The face with the largest
// separation becomes the reference, since pushing along it undoes the overlap with the least
// movement among the faces; the other polygon supplies the contact point.
bool PolygonPolygon(const WorldShape& a, const WorldShape& b, Manifold2D& manifold) {
    const FP reach = a.Radius + b.Radius;
    int faceA = 0;
    const FP separationA = MaxSeparation(a, b, faceA);
    if (separationA > reach) return false;
    int faceB = 0;
    const FP separationB = MaxSeparation(b, a, faceB);
    if (separationB > reach) return false;
    // On a tie a stays the reference, so the choice is settled for symmetric contacts.
    const bool referenceIsB = separationB > separationA;
    const WorldShape& reference = referenceIsB ? b : a;
    const WorldShape& incident = referenceIsB ? a : b;
    const int face = referenceIsB ? faceB : faceA;
    const FPVector2 referenceNormal = reference.Normals[face];
    // The outward normal of b points towards a, so it is flipped to keep the result running from a
    // to b.
    manifold.Normal = referenceIsB ? -referenceNormal : referenceNormal;
    manifold.Penetration = reach - (referenceIsB ? separationB : separationA);
    // The deepest incident vertex, averaged with a second one that lies as deep (an edge resting on the face).
    constexpr FP tolerance = FP::FromRaw(FP::OneRaw / 64);
    int first = 0;
    FP firstDepth = FP::MaxValue;
    for (int j = 0; j < incident.Count; ++j) {
        // Signed distance in front of the reference face, so the smallest value is the deepest
        // vertex.
        const FP depth = FPVector2::Dot(referenceNormal, incident.Vertices[j] - reference.Vertices[face]);
        if (depth < firstDepth) firstDepth = depth, first = j;
    }
    manifold.Point = incident.Vertices[first];
    for (int j = 0; j < incident.Count; ++j) {
        if (j == first) continue;
        const FP depth = FPVector2::Dot(referenceNormal, incident.Vertices[j] - reference.Vertices[face]);
        // Rounding can give the two ends of a resting edge slightly different depths, so a
        // difference up to 1/64 counts as equal. The contact then sits mid-edge: ends (0, 0) and
        // (2, 0) give (1, 0).
        if (depth - firstDepth <= tolerance) {
            manifold.Point = (incident.Vertices[first] + incident.Vertices[j]) * FP::Half;
            break;
        }
    }
    return true;
}

/// Clips a ray against half-planes n . x <= n . v + offset; `index` names the face the ray enters through, or -1
/// when it starts inside.
template <typename FaceAt>
bool ClipRay(int count, FaceAt faceAt, FPVector2 origin, FPVector2 direction, FP maxDistance, FP& lower, int& index) {
    // The ray parameters still inside all half-planes seen so far form the range lower..upper;
    // each face can only narrow it, and an empty range is a miss.
    lower = FP::Zero;
    FP upper = maxDistance;
    index = -1;
    for (int i = 0; i < count; ++i) {
        FPVector2 normal;
        FP offset;
        faceAt(i, normal, offset);
        const FP numerator = offset - FPVector2::Dot(normal, origin);
        const FP denominator = FPVector2::Dot(normal, direction);
        if (denominator.RawValue == 0) {
            // A ray parallel to the face never crosses it, so starting outside settles the matter.
            if (numerator.RawValue < 0) return false;
        } else if (denominator.RawValue < 0 && numerator < lower * denominator) {
            // Comparing products first means a division happens only when the bound improves, and
            // the negative denominator turns the inequality round. For x <= 2 and a ray from x = 5
            // along (-1, 0), numerator -3 and denominator -1 raise lower to 3.
            lower = numerator / denominator;
            index = i;
        } else if (denominator.RawValue > 0 && numerator < upper * denominator) {
            upper = numerator / denominator;
        }
        if (upper < lower) return false;
    }
    return true;
}

} // namespace

WorldShape PlaceShape(const Shape2D& shape, const Transform2D& transform, const ConvexPolygon2D* polygon,
                      WorldShapeStorage& storage) {
    WorldShape placed;
    const Turn turn(transform.Rotation);
    placed.Centre = ShapeCentre(shape, transform, turn);
    placed.Radius = shape.Radius;
    switch (shape.Type) {
    case ShapeType::Circle:
        placed.Type = ShapeType::Circle;
        placed.Bounds = AroundPoint(placed.Centre, shape.Radius);
        return placed;
    case ShapeType::Box: {
        const FP x = shape.Extents.X;
        const FP y = shape.Extents.Y;
        // Counter-clockwise from the lower left, so edge 0 is the bottom one and the normals below
        // must start with Down.
        const FPVector2 corners[4] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
        const FPVector2 normals[4] = {FPVector2::Down, FPVector2::Right, FPVector2::Up, FPVector2::Left};
        for (int i = 0; i < 4; ++i) {
            storage.Vertices[static_cast<std::size_t>(i)] = placed.Centre + turn.Apply(corners[i]);
            // Normals are directions: they turn but do not take the centre's position.
            storage.Normals[static_cast<std::size_t>(i)] = turn.Apply(normals[i]);
        }
        placed.Count = 4;
        break;
    }
    case ShapeType::Polygon:
        // The type is still None here, which Collide and RayCast treat as no hit.
        if (polygon == nullptr || polygon->Vertices.empty()) return placed;
        // The storage arrays have a fixed size, so this check must come before the copy.
        if (polygon->Vertices.size() > storage.Vertices.size() || polygon->Normals.size() != polygon->Vertices.size())
            throw std::invalid_argument("a polygon needs at most 32 vertices and one normal for each");
        placed.Count = static_cast<int>(polygon->Vertices.size());
        for (std::size_t i = 0; i < polygon->Vertices.size(); ++i) {
            storage.Vertices[i] = placed.Centre + turn.Apply(polygon->Vertices[i]);
            storage.Normals[i] = turn.Apply(polygon->Normals[i]);
        }
        break;
    default:
        return placed;
    }
    placed.Type = ShapeType::Polygon;
    placed.Vertices = storage.Vertices.data();
    placed.Normals = storage.Normals.data();
    placed.Bounds = {storage.Vertices[0], storage.Vertices[0]};
    for (int i = 1; i < placed.Count; ++i) {
        const FPVector2 v = storage.Vertices[static_cast<std::size_t>(i)];
        placed.Bounds.Min = {FPMath::Min(placed.Bounds.Min.X, v.X), FPMath::Min(placed.Bounds.Min.Y, v.Y)};
        placed.Bounds.Max = {FPMath::Max(placed.Bounds.Max.X, v.X), FPMath::Max(placed.Bounds.Max.Y, v.Y)};
    }
    // The vertices describe the core only; the rounding radius widens the box on all sides.
    placed.Bounds.Min -= FPVector2(shape.Radius, shape.Radius);
    placed.Bounds.Max += FPVector2(shape.Radius, shape.Radius);
    return placed;
}

Bounds2D BroadBounds(const Shape2D& shape, const Transform2D& transform, const ConvexPolygon2D* polygon) {
    // Rotation matters here only through the offset, so without one the trigonometry is saved.
    const Turn turn(shape.Offset == FPVector2::Zero ? FP::Zero : transform.Rotation);
    const FPVector2 centre = ShapeCentre(shape, transform, turn);
    switch (shape.Type) {
    case ShapeType::Circle:
        return AroundPoint(centre, shape.Radius);
    case ShapeType::Box:
        // The furthest corner is half a diagonal away whatever the angle: extents (3, 4) give 5
        // plus the radius.
        return AroundPoint(centre, FPMath::Magnitude(shape.Extents) + shape.Radius);
    case ShapeType::Polygon:
        return AroundPoint(centre, (polygon != nullptr ? polygon->BroadRadius : FP::Zero) + shape.Radius);
    default:
        return AroundPoint(centre, FP::Zero);
    }
}

bool Collide(const WorldShape& a, const WorldShape& b, Manifold2D& manifold) {
    if (a.Type == ShapeType::None || b.Type == ShapeType::None) return false;
    if (!a.Bounds.Overlaps(b.Bounds)) return false;
    if (a.Type == ShapeType::Circle && b.Type == ShapeType::Circle) return CircleCircle(a, b, manifold);
    if (a.Type == ShapeType::Polygon && b.Type == ShapeType::Circle) return PolygonCircle(a, b, manifold);
    // PolygonCircle wants the polygon first, so the arguments are swapped and its normal, which
    // runs from b to a, is negated.
    if (a.Type == ShapeType::Circle) {
        if (!PolygonCircle(b, a, manifold)) return false;
        manifold.Normal = -manifold.Normal;
        return true;
    }
    return PolygonPolygon(a, b, manifold);
}

bool RayCast(const WorldShape& shape, FPVector2 origin, FPVector2 direction, FP maxDistance, FP& distance,
             FPVector2& normal) {
    if (shape.Type == ShapeType::Circle) {
        const FPVector2 fromCentre = origin - shape.Centre;
        const FP along = FPVector2::Dot(fromCentre, direction);
        // Squared distance to the centre minus the squared radius: positive outside, zero on the
        // rim.
        const FP outside = FPVector2::Dot(fromCentre, fromCentre) - shape.Radius * shape.Radius;
        if (outside.RawValue <= 0) {
            distance = FP::Zero;
            normal = -direction;
            return true;
        }
        // From outside, a ray heading away from the centre cannot meet the circle.
        if (along.RawValue > 0) return false;
        // With a unit direction the quadratic loses its leading factor. From (-3, 0) along (1, 0)
        // at a unit circle round the origin, along is -3, outside 8 and the discriminant 1, so the
        // hit is at 3 - 1 = 2.
        const FP discriminant = along * along - outside;
        if (discriminant.RawValue < 0) return false;
        const FP t = FPMath::Max(FP::Zero, -along - FPMath::Sqrt(discriminant));
        if (t > maxDistance) return false;
        distance = t;
        normal = FPMath::Normalize(fromCentre + direction * t);
        return true;
    }
    if (shape.Type != ShapeType::Polygon) return false;
    int index = -1;
    const auto faceAt = [&shape](int i, FPVector2& n, FP& offset) {
        n = shape.Normals[i];
        // The rounding radius moves each face outward along its normal.
        offset = FPVector2::Dot(n, shape.Vertices[i]) + shape.Radius;
    };
    if (!ClipRay(shape.Count, faceAt, origin, direction, maxDistance, distance, index)) return false;
    normal = index < 0 ? -direction : shape.Normals[index];
    return true;
}

bool RayMeetsBounds(const Bounds2D& bounds, FPVector2 origin, FPVector2 direction, FP maxDistance) {
    const auto faceAt = [&bounds](int i, FPVector2& n, FP& offset) {
        switch (i) {
        case 0:
            n = FPVector2::Right, offset = bounds.Max.X;
            break;
        case 1:
            // Lower limits are written as upper ones: x >= 2 becomes -x <= -2.
            n = FPVector2::Left, offset = -bounds.Min.X;
            break;
        case 2:
            n = FPVector2::Up, offset = bounds.Max.Y;
            break;
        default:
            n = FPVector2::Down, offset = -bounds.Min.Y;
            break;
        }
    };
    FP lower;
    int index = -1;
    return ClipRay(4, faceAt, origin, direction, maxDistance, lower, index);
}

} // namespace kit
