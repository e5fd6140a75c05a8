/*
 * Builds a small toy scene from solids, renders one frame offscreen and checks the colour of two
 * pixels. Mesh data is assembled on the CPU with colours and placements baked in, then uploaded as
 * meshes that the renderer draws with a few materials. The figures are made of separate meshes so
 * their parts can move against each other, while floor and scenery are merged because they stand
 * still. The frame must be ended before its pixels are read.
 */
#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/solids.h"
#include "tests/engine/render/render_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xff5a5f gives 255/255, 90/255 and
// 95/255.
glm::vec4 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255, static_cast<float>((rgb >> 8) & 255) / 255,
            static_cast<float>(rgb & 255) / 255, 1};
}

// Transforms apply to a point in reverse order of the calls: it is scaled, then turned about the y
// axis, then moved. The position is thus unaffected by turn and scale.
glm::mat4 Place(glm::vec3 position, float turnDegrees = 0, glm::vec3 scale = glm::vec3(1)) {
    glm::mat4 m = glm::translate(glm::mat4(1), position);
    m = glm::rotate(m, glm::radians(turnDegrees), {0, 1, 0});
    return glm::scale(m, scale);
}

/// A hero of the toy box: capsule body, sphere head, cone hat, stubby limbs, all rigid parts of one tree.
struct Figure {
    Mesh body, head, hat, limbs;

    // The team colour goes on the body and the upper limbs; the other parts look alike on both
    // heroes. The eyes sit at positive z, so a figure with no turn faces +z.
    explicit Figure(glm::vec4 team)
        : body(MeshBuilder()
                   .Add(Capsule(0.42f, 1.1f, 20, 10), Place({0, 0.75f, 0}), team)
                   .Add(Torus(0.36f, 0.09f, 20, 8), Place({0, 0.62f, 0}), Hex(0x3b2f4a))
                   .Build()),
          head(MeshBuilder()
                   .Add(Sphere(0.4f, 20, 10), Place({0, 0, 0}), Hex(0xffd7b0))
                   .Add(Sphere(0.06f, 8, 4), Place({-0.14f, 0.02f, 0.36f}), Hex(0x221a2c))
                   .Add(Sphere(0.06f, 8, 4), Place({0.14f, 0.02f, 0.36f}), Hex(0x221a2c))
                   .Build()),
          hat(MeshBuilder()
                  .Add(Cone(0.3f, 0.5f, 16), Place({0, 0.26f, 0}), Hex(0xffc93c))
                  .Add(Cylinder(0.42f, 0.06f, 20), Place({0, 0.26f, 0}), Hex(0xffc93c))
                  .Add(Sphere(0.08f, 10, 5), Place({0, 0.78f, 0}), Hex(0xff6b6b))
                  .Build()),
          limbs(MeshBuilder()
                    .Add(Capsule(0.12f, 0.55f, 10, 6), glm::rotate(Place({-0.5f, 0.75f, 0}), -0.45f, {0, 0, 1}), team)
                    .Add(Capsule(0.12f, 0.55f, 10, 6), glm::rotate(Place({0.5f, 0.75f, 0}), 0.45f, {0, 0, 1}), team)
                    .Add(RoundedBox({0.24f, 0.16f, 0.34f}, 0.07f), Place({-0.18f, 0.08f, 0.05f}), Hex(0x3b2f4a))
                    .Add(RoundedBox({0.24f, 0.16f, 0.34f}, 0.07f), Place({0.18f, 0.08f, 0.05f}), Hex(0x3b2f4a))
                    .Build()) {}

    // Parts hang from one root, so position and turn move them together. The limbs ignore `bob`,
    // the body follows it and head and hat move half as much again: a bob of 0.05 lifts the head
    // from 1.55 to 1.625.
    void Draw(Renderer& renderer, const Material& material, glm::vec3 at, float turn, float bob) const {
        const glm::mat4 root = Place(at, turn);
        renderer.Draw(limbs, root, material);
        renderer.Draw(body, root * Place({0, bob, 0}), material);
        renderer.Draw(head, root * Place({0, 1.55f + bob * 1.5f, 0}, 8), material);
        // The tilt is applied at the head's centre, so the hat leans around the head and not
        // around its own brim.
        renderer.Draw(hat, root * Place({0, 1.55f + bob * 1.5f, 0}) * glm::rotate(glm::mat4(1), -0.25f, {1, 0, 0}),
                      material);
        renderer.DrawBlobShadow(at, 0.75f, 0.5f);
    }
};

/// The calm ground of an arena: a raised slab with a checker of soft tiles, merged into one mesh.
MeshData ArenaFloor() {
    MeshBuilder builder;
    // The slab's top lies at -0.32 + 0.3 = -0.02 and the tiles' at -0.03 + 0.03 = 0, so tiles
    // stand slightly proud and figures placed at y = 0 touch them.
    builder.Add(RoundedBox({15, 0.6f, 11}, 0.25f), Place({0, -0.32f, 0}), Hex(0x7fae78));
    for (int x = -6; x <= 6; ++x)
        for (int z = -4; z <= 4; ++z) {
            // Comparing with 0 also works for negative sums, where an odd one leaves -1: x = -6, z
            // = -3 gives -9 % 2 = -1, a dark tile.
            const bool light = (x + z) % 2 == 0;
            builder.Add(RoundedBox({0.96f, 0.06f, 0.96f}, 0.03f, 1), Place({x * 1.0f, -0.03f, z * 1.0f}),
                        light ? Hex(0xa5d394) : Hex(0x97c886));
        }
    return builder.Build();
}

MeshData Scenery() {
    MeshBuilder builder;
    // Ten corners in order around the outline, tips and notches in turn, starting at the top tip.
    const glm::vec2 star[] = {{0, 1},      {0.25f, 0.3f},  {1, 0.3f},       {0.4f, -0.15f}, {0.6f, -0.9f},
                              {0, -0.45f}, {-0.6f, -0.9f}, {-0.4f, -0.15f}, {-1, 0.3f},     {-0.25f, 0.3f}};
    // The third crate rests on the other two: 0.45 plus one crate height of 0.85 is 1.3.
    for (const glm::vec3 crate : {glm::vec3{-4.2f, 0.45f, -2.2f}, {-3.3f, 0.45f, -2.6f}, {-3.8f, 1.3f, -2.4f}})
        builder.Add(RoundedBox({0.85f, 0.85f, 0.85f}, 0.12f), Place(crate, 12), Hex(0xd89b5b));
    for (const glm::vec3 tree : {glm::vec3{4.6f, 0, -2.8f}, {5.6f, 0, -1.2f}, {-5.8f, 0, 1.8f}}) {
        builder.Add(Cylinder(0.14f, 0.7f, 10), Place(tree + glm::vec3{0, 0.35f, 0}), Hex(0x9b6a48));
        builder.Add(Cone(0.75f, 1.2f, 10), Place(tree + glm::vec3{0, 0.55f, 0}), Hex(0x4fae6a));
        builder.Add(Cone(0.55f, 0.95f, 10), Place(tree + glm::vec3{0, 1.15f, 0}), Hex(0x62c27a));
    }
    // The profile is given as distance from the axis and height. It starts and ends on the axis,
    // which closes the pillar at the bottom and top.
    const glm::vec2 pillar[] = {{0, 0},        {0.5f, 0},      {0.5f, 0.2f},  {0.32f, 0.3f},
                                {0.32f, 1.3f}, {0.48f, 1.45f}, {0.48f, 1.6f}, {0, 1.6f}};
    builder.Add(Lathe(pillar, 14), Place({2.6f, 0, -3.2f}), Hex(0xeadfcf));
    // The star is drawn upright in x and y; the turn of -90 degrees about x lays it flat on the
    // ground after it has been scaled.
    builder.Add(Extrusion(star, 0.22f),
                glm::rotate(Place({0, 0.06f, 3.6f}), -1.5708f, {1, 0, 0}) * glm::scale(glm::mat4(1), glm::vec3(0.55f)),
                Hex(0xffd24a));
    return builder.Build();
}

} // namespace

class SceneLook : public RenderTest {};

TEST_F(SceneLook, ToonFigureOnTheArenaFloor) {
    constexpr int width = 1280, height = 720;
    RenderTexture target(width, height, {.samples = 4});
    Renderer renderer;
    const Mesh floor(ArenaFloor()), scenery(Scenery());
    const Mesh pad(Torus(0.9f, 0.14f, 28, 10));
    const Figure red(Hex(0xff5a5f)), blue(Hex(0x3d8bff));
    Material toon;
    toon.outlineWidth = 0.035f;
    Material ground;
    ground.rim = 0;
    Material glow;
    glow.shading = Shading::Unlit;
    glow.colour = {0.55f, 0.95f, 1.0f, 0.85f};
    glow.transparent = true;

    Camera camera = Camera::Perspective(34);
    camera.LookAt({0, 9.0f, 11.0f}, {0, 0.6f, 0.6f});
    // A fixed seed and fixed time steps give the same sparkles in each run. Twenty steps of 1/30 s
    // emit 60 particles over about 0.67 s, so with lifetimes from 0.6 s most are still alive when
    // drawn.
    ParticleSystem sparkles({.lifetimeMin = 0.6f,
                             .lifetimeMax = 1.2f,
                             .velocityMin = {-0.6f, 1.2f, -0.6f},
                             .velocityMax = {0.6f, 2.4f, 0.6f},
                             .acceleration = {0, -1.5f, 0},
                             .sizeStart = 0.22f,
                             .sizeEnd = 0.04f,
                             .colourStart = {1, 0.95f, 0.55f, 1},
                             .colourEnd = {1, 0.6f, 0.3f, 0}},
                            42);
    for (int step = 0; step < 20; ++step) {
        sparkles.Emit(3, {2.4f, 0.2f, 1.0f}, 0.6f);
        sparkles.Update(1.0f / 30);
    }

    target.Bind();
    Renderer::Clear(Hex(0xbfe3f2));
    renderer.Begin(camera, Lighting{}, {width, height});
    renderer.Draw(floor, glm::mat4(1), ground);
    renderer.Draw(scenery, glm::mat4(1), toon);
    renderer.Draw(pad, Place({2.4f, 0.08f, 1.0f}), glow);
    red.Draw(renderer, toon, {-1.1f, 0, 0.6f}, 20, 0.0f);
    blue.Draw(renderer, toon, {2.4f, 0, 1.0f}, -35, 0.05f);
    renderer.DrawLine({-0.6f, 0.05f, 1.0f}, {1.6f, 0.05f, 1.6f}, 0.22f, {1, 1, 1, 0.7f}, glm::vec3{0, 1, 0});
    renderer.DrawParticles(sparkles, ParticleBlend::Additive);
    renderer.End();
    const Image image = target.ReadPixels();
    // Written for a person to look at; the checks below use the image in memory.
    image.SavePng("render_figure.png");

    // Gives the pixel drawn where a world point lands on the screen. The result is used unchecked,
    // so the point must be in view of the camera.
    const auto screen = [&](glm::vec3 world) {
        const glm::vec3 p = *camera.WorldToScreen(world, {width, height});
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The figure stands at z = 0.6; 0.4 further towards the camera is about the front of its body,
    // at the height of the body's middle.
    const glm::u8vec4 body = screen({-1.1f, 0.75f, 1.0f});
    // The test asks for a clear lead of one channel instead of an exact colour, since lighting and
    // shading change the value.
    EXPECT_GT(body.r, body.b + 60) << "the red hero's body is red";
    // As above for the figure at z = 1.0, with the height raised by its bob of 0.05.
    const glm::u8vec4 blueBody = screen({2.4f, 0.8f, 1.4f});
    EXPECT_GT(blueBody.b, blueBody.r + 60) << "the blue hero's body is blue";
}
