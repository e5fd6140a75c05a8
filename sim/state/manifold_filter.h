#pragma once

#include "platform/kit/physics/shape_geometry.h"

/// The veto on contact manifolds before the physics step resolves them. A system that wants to drop contacts
/// implements the interface; the frame uses the first such system of its list, and otherwise the filter that
/// accepts every manifold (the case with the game's own systems).
namespace sim {

class Frame;

class IManifoldFilter {
public:
    virtual ~IManifoldFilter() = default;
    /// Whether the contact described by the manifold is kept in this frame.
    [[nodiscard]] virtual bool Filter(Frame& frame, const kit::Manifold2D& manifold) = 0;
};

/// Keeps every manifold.
class DummyManifoldFilter final : public IManifoldFilter {
public:
    [[nodiscard]] bool Filter(Frame& frame, const kit::Manifold2D& manifold) override {
        (void)frame, (void)manifold;
        return true;
    }
};

} // namespace sim
