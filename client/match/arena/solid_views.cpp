#include "client/match/arena/solid_views.h"

#include "client/match/views/character_manager.h"
#include "client/match/views/character_material_swapper.h"
#include "client/match/views/entity_view_asset.h"
#include "platform/engine/graphics/blob_shadow.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/graphics/particle_emitter.h"
#include "platform/engine/world.h"

#include <vector>

namespace client {
namespace {

using engine::SolidKind;
using engine::SolidPart;

glm::vec4 Shade(glm::vec4 colour, float by) {
    return {colour.x * by, colour.y * by, colour.z * by, colour.w};
}

engine::MeshRenderer& Mesh(engine::World& world, engine::Object& parent, const std::string& name,
                           std::vector<SolidPart> parts, float outline = 0.03f) {
    engine::Object& object = world.CreateObject(name, &parent);
    auto& mesh = object.AddComponent<engine::MeshRenderer>();
    mesh.parts = std::move(parts);
    mesh.material.outlineWidth = outline;
    return mesh;
}

std::vector<SolidPart> Prop(SolidHeroShape shape, glm::vec4 colour) {
    const glm::vec4 metal{0.82f, 0.84f, 0.9f, 1};
    const glm::vec4 wood{0.55f, 0.38f, 0.24f, 1};
    switch (shape) {
    case SolidHeroShape::Fencer:
        return {{SolidKind::RoundedBox, {0.06f, 0.06f, 1.1f}, 0.02f, 8, {0.42f, 0.9f, 0.45f}, {}, metal, {}, false},
                {SolidKind::Torus,
                 {0.22f, 0.05f, 0.22f},
                 0.03f,
                 12,
                 {0.42f, 0.9f, -0.1f},
                 {90, 0, 0},
                 Shade(colour, 0.6f),
                 {},
                 false}};
    case SolidHeroShape::Lamplighter:
        return {{SolidKind::Cylinder, {0.05f, 1.6f, 0.05f}, 0, 8, {0.45f, 1.0f, 0.1f}, {}, wood, {}, false},
                {SolidKind::Sphere,
                 {0.3f, 0.3f, 0.3f},
                 0,
                 12,
                 {0.45f, 1.85f, 0.1f},
                 {},
                 {1.0f, 0.9f, 0.45f, 1},
                 {},
                 false}};
    case SolidHeroShape::Harpooner:
        return {{SolidKind::Cylinder, {0.06f, 1.8f, 0.06f}, 0, 8, {0.45f, 1.0f, 0.2f}, {30, 0, 0}, wood, {}, false},
                {SolidKind::Cone, {0.18f, 0.35f, 0.18f}, 0, 10, {0.45f, 1.85f, 0.7f}, {30, 0, 0}, metal, {}, false}};
    case SolidHeroShape::Stalker:
        return {{SolidKind::Cone, {0.7f, 0.6f, 0.7f}, 0.05f, 12, {0, 1.75f, 0}, {}, Shade(colour, 0.5f), {}, false},
                {SolidKind::RoundedBox, {0.05f, 0.05f, 0.45f}, 0.02f, 6, {0.4f, 0.8f, 0.25f}, {}, metal, {}, false}};
    case SolidHeroShape::Trapper:
        return {{SolidKind::RoundedBox, {0.55f, 0.5f, 0.4f}, 0.08f, 8, {0, 1.0f, -0.45f}, {}, wood, {}, false},
                {SolidKind::Sphere,
                 {0.2f, 0.2f, 0.2f},
                 0,
                 10,
                 {-0.45f, 0.8f, 0.1f},
                 {},
                 {0.2f, 0.2f, 0.22f, 1},
                 {},
                 false}};
    case SolidHeroShape::Quarryman:
        return {{SolidKind::RoundedBox,
                 {0.5f, 0.35f, 0.35f},
                 0.08f,
                 8,
                 {0.5f, 1.3f, 0.3f},
                 {},
                 {0.5f, 0.5f, 0.52f, 1},
                 {},
                 false},
                {SolidKind::Cylinder, {0.07f, 1.0f, 0.07f}, 0, 8, {0.5f, 0.8f, 0.3f}, {}, wood, {}, false}};
    case SolidHeroShape::Juggler:
        return {
            {SolidKind::Sphere, {0.22f, 0.22f, 0.22f}, 0, 10, {0.35f, 2.0f, 0}, {}, {0.95f, 0.3f, 0.3f, 1}, {}, false},
            {SolidKind::Sphere, {0.22f, 0.22f, 0.22f}, 0, 10, {-0.35f, 2.1f, 0}, {}, {0.3f, 0.6f, 0.95f, 1}, {}, false},
            {SolidKind::Sphere, {0.22f, 0.22f, 0.22f}, 0, 10, {0, 2.3f, 0.1f}, {}, {0.98f, 0.85f, 0.3f, 1}, {}, false}};
    case SolidHeroShape::Apothecary:
        return {{SolidKind::Sphere,
                 {0.32f, 0.32f, 0.32f},
                 0,
                 12,
                 {0.42f, 0.85f, 0.2f},
                 {},
                 {0.5f, 0.95f, 0.6f, 1},
                 {},
                 false},
                {SolidKind::Cylinder, {0.1f, 0.14f, 0.1f}, 0, 8, {0.42f, 1.05f, 0.2f}, {}, wood, {}, false}};
    }
    return {};
}

engine::Object& BuildHero(engine::World& world, const std::string& name, SolidHeroShape shape, glm::vec4 colour) {
    engine::Object& root = world.CreateObject(name);
    root.AddComponent<EntityViewRoot>();
    const float width = shape == SolidHeroShape::Quarryman ? 1.0f : shape == SolidHeroShape::Stalker ? 0.72f : 0.82f;
    const glm::vec4 skin{0.98f, 0.84f, 0.7f, 1};
    Mesh(world, root, "Body",
         {{SolidKind::Capsule, {width, 1.25f, width}, 0, 16, {0, 0.72f, 0}, {}, colour, {}, false},
          {SolidKind::Sphere, {0.62f, 0.62f, 0.62f}, 0, 16, {0, 1.55f, 0.02f}, {}, skin, {}, false},
          {SolidKind::Sphere, {0.1f, 0.1f, 0.1f}, 0, 8, {0.12f, 1.6f, 0.28f}, {}, {0.1f, 0.1f, 0.12f, 1}, {}, false},
          {SolidKind::Sphere, {0.1f, 0.1f, 0.1f}, 0, 8, {-0.12f, 1.6f, 0.28f}, {}, {0.1f, 0.1f, 0.12f, 1}, {}, false},
          {SolidKind::Capsule, {0.24f, 0.42f, 0.24f}, 0, 8, {0.18f, 0.15f, 0}, {}, Shade(colour, 0.6f), {}, false},
          {SolidKind::Capsule, {0.24f, 0.42f, 0.24f}, 0, 8, {-0.18f, 0.15f, 0}, {}, Shade(colour, 0.6f), {}, false}},
         0.035f);
    Mesh(world, root, "Prop", Prop(shape, colour), 0.025f);
    Mesh(world, root, "Team",
         {{SolidKind::Torus,
           {width + 0.12f, 0.14f, width + 0.12f},
           0.07f,
           20,
           {0, 0.95f, 0},
           {},
           {1, 1, 1, 1},
           {},
           false}},
         0.02f);
    engine::Object& indicator = world.CreateObject("Indicator", &root);
    auto& ring = indicator.AddComponent<engine::MeshRenderer>();
    ring.parts = {{SolidKind::Torus, {1.5f, 0.05f, 1.5f}, 0.06f, 32, {0, 0.03f, 0}, {}, {1, 1, 1, 1}, {}, false}};
    ring.material.shading = engine::Shading::Unlit;
    indicator.SetActive(false);
    auto& shadow = root.AddComponent<engine::BlobShadow>();
    shadow.radius = 0.7f;
    root.AddComponent<CharacterMaterialSwapper>();
    root.AddComponent<CharacterManager>();
    return root;
}

engine::Object& BuildBolt(engine::World& world) {
    engine::Object& root = world.CreateObject("effects/bolt");
    auto& view = root.AddComponent<EntityViewRoot>();
    view.InterpolatePositionSpeed = 0;
    Mesh(
        world, root, "Bolt",
        {{SolidKind::Sphere, {0.45f, 0.45f, 0.45f}, 0, 12, {0, 0.8f, 0}, {}, {1.0f, 0.95f, 0.6f, 1}, {}, false},
         {SolidKind::Cone, {0.3f, 0.7f, 0.3f}, 0, 10, {0, 0.8f, -0.4f}, {-90, 0, 0}, {1.0f, 0.7f, 0.3f, 1}, {}, false}},
        0.02f)
        .material.shading = engine::Shading::Unlit;
    auto& trail = root.AddComponent<engine::ParticleEmitter>();
    trail.rate = 40;
    trail.settings.lifetimeMin = 0.15f;
    trail.settings.lifetimeMax = 0.3f;
    trail.settings.sizeStart = 0.35f;
    trail.settings.sizeEnd = 0.05f;
    trail.settings.colourStart = {1.0f, 0.85f, 0.4f, 0.9f};
    trail.settings.colourEnd = {1.0f, 0.4f, 0.2f, 0};
    trail.blend = engine::ParticleBlend::Additive;
    return root;
}

engine::Object& BuildSlash(engine::World& world) {
    engine::Object& root = world.CreateObject("effects/slash");
    auto& view = root.AddComponent<EntityViewRoot>();
    view.InterpolatePositionSpeed = 0;
    auto& arc = Mesh(world, root, "Arc",
                     {{SolidKind::Torus, {2.0f, 0.2f, 2.0f}, 0.12f, 24, {0, 0.7f, 0}, {}, {1, 1, 1, 1}, {}, false}}, 0);
    arc.material.shading = engine::Shading::Unlit;
    arc.properties.alpha = 0.6f;
    auto& sparks = root.AddComponent<engine::ParticleEmitter>();
    sparks.burst = 16;
    sparks.rate = 0;
    sparks.radius = 0.8f;
    sparks.settings.lifetimeMin = 0.1f;
    sparks.settings.lifetimeMax = 0.25f;
    sparks.settings.colourStart = {1, 1, 0.8f, 1};
    sparks.settings.colourEnd = {1, 0.6f, 0.2f, 0};
    sparks.blend = engine::ParticleBlend::Additive;
    return root;
}

} // namespace

void RegisterSolidHeroView(kit::AssetRegistry& registry, const std::string& name, SolidHeroShape shape,
                           glm::vec4 colour) {
    registry.Add(std::make_shared<EntityViewAsset>(
        name,
        [name, shape, colour](engine::World& world) -> engine::Object& {
            return BuildHero(world, name, shape, colour);
        },
        EntityViewCreateBehaviour::NonVerified));
}

void RegisterSolidEffectViews(kit::AssetRegistry& registry) {
    registry.Add(std::make_shared<EntityViewAsset>("effects/bolt", BuildBolt, EntityViewCreateBehaviour::NonVerified));
    registry.Add(
        std::make_shared<EntityViewAsset>("effects/slash", BuildSlash, EntityViewCreateBehaviour::NonVerified));
}

void BuildSolidScenery(engine::World& world, const kit::Map& map) {
    engine::Object& root = world.CreateObject("Arena");
    // The floor spans the colliders' boxes; shapes without extents (circles, polygons) are not drawn.
    glm::vec2 low{-18, -18};
    glm::vec2 high{18, 18};
    bool first = true;
    for (const auto& collider : map.StaticColliders) {
        const glm::vec2 half{collider.Collider.Shape.Extents.X.AsFloat(), collider.Collider.Shape.Extents.Y.AsFloat()};
        const glm::vec2 at{collider.Collider.Position.X.AsFloat(), collider.Collider.Position.Y.AsFloat()};
        if (!(half.x > 0 && half.y > 0)) continue;
        low = first ? at - half : glm::min(low, at - half);
        high = first ? at + half : glm::max(high, at + half);
        first = false;
    }
    const glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec2 span = high - low;
    const glm::vec4 grass{0.55f, 0.78f, 0.46f, 1};
    Mesh(world, root, "Ground",
         {{SolidKind::RoundedBox,
           {span.x + 80, 0.4f, span.y + 80},
           0.2f,
           4,
           {middle.x, -0.25f, middle.y},
           {},
           {0.36f, 0.52f, 0.42f, 1},
           {},
           false},
          {SolidKind::Plane, {span.x, 0, span.y}, 0, 1, {middle.x, 0.01f, middle.y}, {}, grass, {}, false}},
         0);
    std::vector<SolidPart> walls;
    std::vector<SolidPart> brushes;
    for (const auto& collider : map.StaticColliders) {
        const auto& shape = collider.Collider.Shape;
        const glm::vec2 half{shape.Extents.X.AsFloat(), shape.Extents.Y.AsFloat()};
        const glm::vec3 at{collider.Collider.Position.X.AsFloat(), 0, collider.Collider.Position.Y.AsFloat()};
        if (!(half.x > 0 && half.y > 0)) continue;
        if (collider.Collider.IsTrigger) {
            if (collider.Name.find("brush") == std::string::npos) continue;
            for (float x = -half.x + 0.5f; x < half.x; x += 0.9f)
                for (float z = -half.y + 0.5f; z < half.y; z += 0.9f)
                    brushes.push_back({SolidKind::Sphere,
                                       {1.1f, 1.5f, 1.1f},
                                       0,
                                       10,
                                       at + glm::vec3(x, 0.6f, z),
                                       {},
                                       {0.28f, 0.6f, 0.3f, 1},
                                       {},
                                       false});
            continue;
        }
        const bool pillar = half.x < 2 && half.y < 2;
        walls.push_back({SolidKind::RoundedBox,
                         {half.x * 2, pillar ? 1.6f : 1.2f, half.y * 2},
                         0.18f,
                         4,
                         at + glm::vec3(0, pillar ? 0.8f : 0.6f, 0),
                         {},
                         pillar ? glm::vec4{0.85f, 0.66f, 0.45f, 1} : glm::vec4{0.72f, 0.7f, 0.78f, 1},
                         {},
                         false});
    }
    Mesh(world, root, "Walls", std::move(walls), 0.04f);
    Mesh(world, root, "Brushes", std::move(brushes), 0.03f);
}

} // namespace client
