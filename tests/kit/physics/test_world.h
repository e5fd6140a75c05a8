#pragma once

#include "platform/kit/physics/physics_scene.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kit::testing {

/// A hand-built frame: bodies and transforms in fixed arrays (as in an entity block), a map of static colliders,
/// polygons by asset id, the default settings and every layer touching every layer.
struct TestWorld {
    static constexpr std::size_t Capacity = 32;

    std::vector<PhysicsBody2D> bodies = std::vector<PhysicsBody2D>(Capacity);
    std::vector<Transform2D> transforms = std::vector<Transform2D>(Capacity);
    std::size_t used = 0;
    std::vector<StaticCollider2D> statics;
    std::map<std::int32_t, ConvexPolygon2D> polygons;
    PhysicsSettings settings = DefaultPhysicsSettings();
    CollisionLayerMatrix layers = CollisionLayerMatrix::AllTouching();
    std::unique_ptr<StaticColliderIndex> index;
    std::unique_ptr<PhysicsScene2D> scene;

    /// Adds a body slot (disabled when `body` is all zero); returns its entry index.
    std::int32_t Add(const PhysicsBody2D& body, FPVector2 position, FP rotation = FP::Zero) {
        bodies[used] = body;
        transforms[used] = {position, rotation};
        return static_cast<std::int32_t>(used++);
    }
    std::int32_t AddStatic(const Shape2D& shape, FPVector2 position, FP rotation = FP::Zero, bool trigger = false,
                           std::int32_t layer = 0) {
        statics.push_back({shape, position, rotation, layer, trigger, {}});
        return static_cast<std::int32_t>(statics.size() - 1);
    }
    PolygonLookup Lookup() {
        return [this](std::int32_t asset) -> const ConvexPolygon2D* {
            const auto found = polygons.find(asset);
            return found == polygons.end() ? nullptr : &found->second;
        };
    }
    PhysicsScene2D& Build() {
        index = std::make_unique<StaticColliderIndex>(statics, Lookup());
        std::vector<BodyEntry> entries;
        entries.reserve(used);
        for (std::size_t i = 0; i < used; ++i)
            entries.push_back({&bodies[i], &bodies[i], &transforms[i], static_cast<std::uint32_t>(100 + i)});
        scene = std::make_unique<PhysicsScene2D>(&settings, entries, index.get(), Lookup(), &layers);
        return *scene;
    }
    void Step(ContactListener2D* listener = nullptr, FP dt = FP::One / FP(60)) { scene->Step(dt, listener); }
};

/// Records every report and answers with `verdict` (resolve by default), after running `action` when set.
struct Recorder final : ContactListener2D {
    std::vector<Contact2D> contacts;
    bool verdict = true;
    std::function<void(PhysicsScene2D&, const Contact2D&)> action;

    bool OnContact(PhysicsScene2D& scene, const Contact2D& contact) override {
        contacts.push_back(contact);
        if (action) action(scene, contact);
        return verdict;
    }
};

inline PhysicsBody2D Circle(FP radius, FPVector2 velocity = {}, FP mass = FP::One) {
    PhysicsBody2D body = PhysicsBody2D::CreateDynamic(Shape2D::Circle(radius), mass, {});
    body.Velocity = velocity;
    return body;
}

inline PhysicsBody2D Box(FPVector2 extents, FPVector2 velocity = {}) {
    PhysicsBody2D body = PhysicsBody2D::CreateDynamic(Shape2D::Box(extents), FP::One, {});
    body.Velocity = velocity;
    return body;
}

} // namespace kit::testing
