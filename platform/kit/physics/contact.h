#pragma once

#include "platform/kit/physics/shape_geometry.h"

#include <cstdint>

namespace kit {

class PhysicsScene2D;

/// One side of a contact or a query hit: a body entry of the scene or a static collider of the map.
struct ColliderRef2D {
    bool IsStatic = false;
    std::int32_t Index = -1;  ///< Entry index into the scene's entries, or the static collider index.
    std::uint32_t UserId = 0; ///< The entry's user id; 0 for a static collider.
    void* Header = nullptr;   ///< The entry's header pointer; null for a static collider.
    bool IsTrigger = false;

    friend bool operator==(const ColliderRef2D& a, const ColliderRef2D& b) {
        return a.IsStatic == b.IsStatic && a.Index == b.Index;
    }
};

/// A touching pair as the step reports it. `A` is always a body entry; `B` is an entry with a greater index or a
/// static collider. The manifold's normal points from A to B.
struct Contact2D {
    ColliderRef2D A;
    ColliderRef2D B;
    Manifold2D Manifold;

    [[nodiscard]] bool IsTrigger() const { return A.IsTrigger || B.IsTrigger; }
    [[nodiscard]] bool IsStatic() const { return B.IsStatic; }
};

/// Receives every touching pair of a step, once per step, before the pair is resolved.
///
/// A listener may change bodies and transforms of any entry (velocities, teleports, enabling a body in a free
/// slot: such a body joins from the next pair search), run the scene's queries, and throw: the exception leaves
/// the step with the scene consistent and ready for another step.
class ContactListener2D {
public:
    virtual ~ContactListener2D() = default;
    /// Returns whether the physics should resolve the contact; triggers are never resolved either way.
    virtual bool OnContact(PhysicsScene2D& scene, const Contact2D& contact) = 0;
};

} // namespace kit
