/*
 * Renders a toy arena and a full set of interface widgets at 1280 by 720, saves both pictures as
 * PNG files for people to look at, and checks a few pixels by colour. Coloured parts are merged
 * through MeshBuilder into a handful of meshes, which Arena owns together with the renderer and
 * camera. Arena::Draw paints into whichever target the caller has bound. The widget test first
 * renders the arena to one target, resolves it, and then uses that picture as the backdrop for a
 * Canvas drawing into a second target. On the canvas later calls cover earlier ones, so shadows,
 * borders, faces and text must keep their order.
 */
#include "platform/engine/gpu/canvas.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/mesh_builder.h"
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/gpu/renderer.h"
#include "platform/engine/gpu/solids.h"
#include "tests/engine/gpu/render_fixture.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Takes 0xRRGGBB and always returns an opaque colour. For example, 0xff5a5f splits into 255, 90
// and 95 and becomes about (1, 0.353, 0.373, 1).
glm::vec4 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255, static_cast<float>((rgb >> 8) & 255) / 255,
            static_cast<float>(rgb & 255) / 255, 1};
}

// Reading from the point outwards, the scale acts first, then the turn about y, then the move, so
// a part turns about its own origin. With position (1, 0, 0) and a turn of 90 degrees, the point
// (0, 0, 1) turns to (1, 0, 0) and ends at (2, 0, 0).
glm::mat4 Place(glm::vec3 position, float turnDegrees = 0, glm::vec3 scale = glm::vec3(1)) {
    glm::mat4 m = glm::translate(glm::mat4(1), position);
    m = glm::rotate(m, glm::radians(turnDegrees), {0, 1, 0});
    return glm::scale(m, scale);
}

/// A hero of the toy box: capsule body, sphere head, cone hat, stubby limbs, all rigid parts of one tree.
struct Figure {
    // Separate meshes let Draw move the body, head and hat by different amounts while the limbs
    // stay planted. The constructor's initialisers follow this declaration order.
    Mesh body, head, hat, limbs;

    // Colours are baked into the vertices, so one material can draw the whole figure; the team
    // colour goes to the body and arms alone. Body and limbs are modelled at their height above
    // the ground, whereas head and hat are modelled about their own origin and lifted by Draw.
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

    // Everything hangs off one root transform, so position and turn affect all parts alike. The
    // bob leaves the limbs out, lifts the body by its full amount and the head by one and a half
    // times that: with 0.05 the head goes from 1.55 to 1.625. The shadow stays on the ground at
    // the unlifted position.
    void Draw(Renderer& renderer, const Material& material, glm::vec3 at, float turn, float bob) const {
        const glm::mat4 root = Place(at, turn);
        renderer.Draw(limbs, root, material);
        renderer.Draw(body, root * Place({0, bob, 0}), material);
        renderer.Draw(head, root * Place({0, 1.55f + bob * 1.5f, 0}, 8), material);
        // The tilt is multiplied on the right, so the hat leans about its own origin before being
        // lifted. The negative angle tips it back by about 14 degrees, away from the face on the
        // +z side.
        renderer.Draw(hat, root * Place({0, 1.55f + bob * 1.5f, 0}) * glm::rotate(glm::mat4(1), -0.25f, {1, 0, 0}),
                      material);
        renderer.DrawBlobShadow(at, 0.8f, 0.6f);
    }
};

/// The calm ground of an arena: a raised slab with a checker of soft tiles, merged into one mesh.
MeshData ArenaFloor() {
    MeshBuilder builder;
    // The slab's top is at -0.32 + 0.3 = -0.02 and the tiles' tops are at exactly 0. The 0.02 step
    // keeps the two surfaces from fighting over depth, and the 0.04 gaps between tiles let the
    // darker slab show.
    builder.Add(RoundedBox({15, 0.6f, 11}, 0.25f), Place({0, -0.32f, 0}), Hex(0x7fae78));
    for (int x = -6; x <= 6; ++x) {
        for (int z = -4; z <= 4; ++z) {
            // The comparison is with 0 because the remainder of a negative odd sum is -1 in C++;
            // testing for 1 would break the checker on the negative side.
            const bool light = (x + z) % 2 == 0;
            builder.Add(RoundedBox({0.96f, 0.06f, 0.96f}, 0.03f, 1), Place({x * 1.0f, -0.03f, z * 1.0f}),
                        light ? Hex(0xa5d394) : Hex(0x97c886));
        }
    }
    return builder.Build();
}

MeshData Scenery() {
    MeshBuilder builder;
    const glm::vec2 star[] = {{0, 1},      {0.25f, 0.3f},  {1, 0.3f},       {0.4f, -0.15f}, {0.6f, -0.9f},
                              {0, -0.45f}, {-0.6f, -0.9f}, {-0.4f, -0.15f}, {-1, 0.3f},     {-0.25f, 0.3f}};
    // One pass per side builds the front and back walls and the left and right walls as mirrored
    // pairs.
    for (const float side : {-1.0f, 1.0f}) {
        builder.Add(RoundedBox({15.4f, 0.7f, 0.5f}, 0.2f), Place({0, 0.2f, side * 5.6f}), Hex(0xe9b97c));
        builder.Add(RoundedBox({0.5f, 0.7f, 10.7f}, 0.2f), Place({side * 7.45f, 0.2f, 0}), Hex(0xe9b97c));
    }
    // The third crate's centre at 1.3 puts its underside at 0.875, exactly the top of the two 0.85
    // crates centred at 0.45.
    for (const glm::vec3 crate : {glm::vec3{-4.2f, 0.45f, -2.2f}, {-3.3f, 0.45f, -2.6f}, {-3.8f, 1.3f, -2.4f}})
        builder.Add(RoundedBox({0.85f, 0.85f, 0.85f}, 0.12f), Place(crate, 12), Hex(0xd89b5b));
    for (const glm::vec3 tree : {glm::vec3{4.6f, 0, -2.8f}, {5.6f, 0, -1.2f}, {-5.8f, 0, 1.8f}}) {
        builder.Add(Cylinder(0.14f, 0.7f, 10), Place(tree + glm::vec3{0, 0.35f, 0}), Hex(0x9b6a48));
        builder.Add(Cone(0.75f, 1.2f, 10), Place(tree + glm::vec3{0, 0.55f, 0}), Hex(0x4fae6a));
        builder.Add(Cone(0.55f, 0.95f, 10), Place(tree + glm::vec3{0, 1.15f, 0}), Hex(0x62c27a));
    }
    // Points are radius and height from the ground up. The profile starts and ends at radius 0, so
    // the turned solid is closed at the bottom and at 1.6.
    const glm::vec2 pillar[] = {{0, 0},        {0.5f, 0},      {0.5f, 0.2f},  {0.32f, 0.3f},
                                {0.32f, 1.3f}, {0.48f, 1.45f}, {0.48f, 1.6f}, {0, 1.6f}};
    builder.Add(Lathe(pillar, 14), Place({2.6f, 0, -3.2f}), Hex(0xeadfcf));
    // The star is shrunk first, then laid flat by a quarter turn about x, then moved. The turn
    // sends its upper tip towards -z, away from the camera.
    builder.Add(Extrusion(star, 0.22f),
                glm::rotate(Place({0, 0.06f, 3.6f}), -1.5708f, {1, 0, 0}) * glm::scale(glm::mat4(1), glm::vec3(0.55f)),
                Hex(0xffd24a));
    return builder.Build();
}

// The rounded corners end 3 + 18 = 21 pixels from the edges, inside the 24 pixel margins used for
// the nine-slice, so stretching affects only straight borders and flat fill.
constexpr const char* PanelSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
  <rect x="3" y="3" width="58" height="58" rx="18" fill="#fff4e3" stroke="#3b2f4a" stroke-width="5"/></svg>)";

constexpr const char* BoltSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
  <path d="M13 2 L4 14 H11 L10 22 L20 9 H13 Z" fill="#fff6c2" stroke="#3b2f4a" stroke-width="1.6"
        stroke-linejoin="round"/></svg>)";

constexpr const char* ShieldSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
  <path d="M12 2 L20 5 V11 C20 16 16.5 20 12 22 C7.5 20 4 16 4 11 V5 Z" fill="#c9f1ff" stroke="#3b2f4a"
        stroke-width="1.6" stroke-linejoin="round"/><path d="M12 5 V19" stroke="#3b2f4a" stroke-width="1.2"/></svg>)";

/// An aim indicator on the ground: the reach as a faint ring, the shot as a line ending in a chevron.
void DrawAim(Renderer& renderer, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 up{0, 1, 0};
    // The two points must differ, since the direction below comes from normalising their
    // difference. They should also share a height, because the ring and the chevron are laid out
    // as flat shapes.
    const float reach = glm::distance(from, to);
    std::vector<glm::vec3> ring;
    // The 48 points stop one step short of a full turn; the closed flag on the polyline joins the
    // last to the first, so repeating the first point would only add a side of no length.
    for (int i = 0; i < 48; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / 48;
        ring.push_back(from + glm::vec3{std::cos(angle), 0, std::sin(angle)} * reach);
    }
    renderer.DrawPolyline(ring, 0.08f, {1, 1, 1, 0.35f}, up, true);
    const glm::vec3 along = glm::normalize(to - from), side = glm::cross(along, up);
    // The shaft starts 0.7 metres out, clear of the hero standing at the origin of the shot, and
    // stops 0.2 short of the tip, where the chevron takes over.
    renderer.DrawLine(from + along * 0.7f, to - along * 0.2f, 0.2f, {1, 1, 1, 0.75f}, up);
    const glm::vec3 chevron[] = {to - along * 0.5f + side * 0.4f, to, to - along * 0.5f - side * 0.4f};
    renderer.DrawPolyline(chevron, 0.2f, {1, 1, 1, 0.75f}, up);
}

/// The arena with two heroes, an aim line, a glowing pad and sparkles, seen from the match camera.
struct Arena {
    Renderer renderer;
    Mesh floor{ArenaFloor()}, scenery{Scenery()}, pad{Torus(0.9f, 0.14f, 28, 10)};
    Figure red{Hex(0xff5a5f)}, blue{Hex(0x3d8bff)};
    // The constructor places this camera 9 metres up and aims it at (0, 0.6, 0.6), a downward view
    // of about 39 degrees. Tests reuse it to project world points into the picture.
    Camera camera = Camera::Perspective(34);

    Arena() { camera.LookAt({0, 9.0f, 11.0f}, {0, 0.6f, 0.6f}); }

    // The caller must have bound a target of the given size, since the clear and the draws go to
    // whatever is bound. Meshes are reused between calls, but the particles are built afresh, so a
    // picture doesn't depend on how often this ran before.
    void Draw(glm::ivec2 size) {
        Material toon;
        toon.outlineWidth = 0.035f;
        Material ground;
        ground.rim = 0;
        Material glow;
        glow.shading = Shading::Unlit;
        glow.colour = {0.55f, 0.95f, 1.0f, 0.85f};
        glow.transparent = true;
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
        // Twenty steps of a thirtieth of a second play out about 0.67 seconds and emit 60
        // sparkles. That gives a mix of ages, from nearly new to faded, where one burst would show
        // them all at the same stage.
        for (int step = 0; step < 20; ++step) {
            sparkles.Emit(3, {2.4f, 0.2f, 1.0f}, 0.6f);
            sparkles.Update(1.0f / 30);
        }
        Renderer::Clear(Hex(0xbfe3f2));
        renderer.Begin(camera, Lighting{}, size);
        renderer.Draw(floor, glm::mat4(1), ground);
        renderer.Draw(scenery, glm::mat4(1), toon);
        renderer.Draw(pad, Place({2.4f, 0.08f, 1.0f}), glow);
        red.Draw(renderer, toon, {-1.1f, 0, 0.6f}, 20, 0.0f);
        blue.Draw(renderer, toon, {2.4f, 0, 1.0f}, -35, 0.05f);
        // A height of 0.04 lifts the aim shapes just above the tile tops at 0, so they don't
        // flicker into the floor.
        DrawAim(renderer, {-1.1f, 0.04f, 0.6f}, {0.9f, 0.04f, 2.6f});
        renderer.DrawParticles(sparkles, ParticleBlend::Additive);
        renderer.End();
    }
};

} // namespace

class SceneLook : public RenderTest {};

TEST_F(SceneLook, ToonFigureOnTheArenaFloor) {
    constexpr int width = 1280, height = 720;
    RenderTexture target(width, height, {.samples = 4});
    Arena arena;
    target.Bind();
    arena.Draw({width, height});
    const Image image = target.ReadPixels();
    image.SavePng("render_figure.png");

    // The size must be the one used for drawing, or the projection lands on another pixel. The
    // result is dereferenced unchecked, so this is meant for points the camera can see.
    const auto screen = [&](glm::vec3 world) {
        const glm::vec3 p = *arena.camera.WorldToScreen(world, {width, height});
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // This point is 0.4 in front of the hero's centre, almost on the body's 0.42 radius. Its
    // height of 0.75 clears the dark belt, which reaches 0.62 + 0.09 = 0.71.
    const glm::u8vec4 body = screen({-1.1f, 0.75f, 1.0f});
    EXPECT_GT(body.r, body.b + 60) << "the red hero's body is red";
    // Slightly higher than the red sample because this hero is drawn with a bob of 0.05.
    const glm::u8vec4 blueBody = screen({2.4f, 0.8f, 1.4f});
    EXPECT_GT(blueBody.b, blueBody.r + 60) << "the blue hero's body is blue";
}

namespace {

// Shared by the widgets so that their text and borders match; the ink is the same colour as the
// strokes in the SVG art above.
struct Theme {
    Font title{FindFontFile(FontFace::Display), 56, 4, {FindFontFile(FontFace::TextBold)}};
    Font button{FindFontFile(FontFace::Display), 28, 3, {FindFontFile(FontFace::TextBold)}};
    Font body{FindFontFile(FontFace::Text), 22};
    Font label{FindFontFile(FontFace::TextBold), 18, 2};
    glm::vec4 ink = Hex(0x3b2f4a);
};

/// A chunky button: a darker lip under a rounded face, the face sunk onto the lip when pressed.
void DrawButton(Canvas& canvas, Theme& theme, const Rect& rect, glm::vec4 face, std::string_view text, bool pressed,
                bool disabled) {
    // The lip is the strip left visible below the face: 7 pixels at rest and 2 when pressed. The
    // face is always 7 shorter than the inner area and moves down by 7 - lip, so pressing shifts
    // it 5 pixels without resizing it.
    const float lip = pressed ? 2 : 7;
    canvas.PushAlpha(disabled ? 0.55f : 1);
    // The grey replaces the face before the lip and gradient are derived from it, so the whole
    // button loses its colour and not just the front.
    if (disabled) face = Hex(0xb9b3c4);
    const glm::vec4 shade{face.r * 0.62f, face.g * 0.58f, face.b * 0.7f, 1};
    canvas.DrawRoundedRect({rect.position + glm::vec2(0, 6), rect.size}, 22, {0, 0, 0, 0.25f}, {.softness = 6});
    canvas.DrawRoundedRect(rect, 22, theme.ink);
    // A 3 pixel inset with the radius cut from 22 to 19 keeps the ink border equally thick around
    // the corners.
    const Rect inner{rect.position + glm::vec2(3), rect.size - glm::vec2(6)};
    canvas.DrawRoundedRect(inner, 19, shade);
    const Rect top{inner.position + glm::vec2(0, 7 - lip), inner.size - glm::vec2(0, 7)};
    canvas.DrawRoundedRect(top, 19, face,
                           {.bottomColour = glm::vec4{face.r * 0.86f, face.g * 0.84f, face.b * 0.9f, 1}});
    canvas.DrawRoundedRect({top.position + glm::vec2(10, 5), {top.size.x - 20, top.size.y * 0.38f}}, 12,
                           {1, 1, 1, 0.22f});
    // Centring on the face, not on the whole button, makes the label sink together with it.
    canvas.DrawTextCentred(theme.button, text, top,
                           {.colour = {1, 1, 1, 1},
                            .outlineColour = theme.ink,
                            .shadowOffset = {0, 3},
                            .shadowColour = {0.1f, 0.06f, 0.16f, 0.5f}});
    // Matches the push at the top; an early return added in between would leave later widgets
    // faded.
    canvas.PopAlpha();
}

void DrawAbility(Canvas& canvas, Theme& theme, const Texture& icon, glm::vec2 centre, float radius, glm::vec4 colour,
                 float cooldown, std::string_view seconds) {
    // A square with a corner radius of half its side draws as a circle, which is how the rounded
    // rectangles below become discs.
    const Rect ring{centre - radius, glm::vec2(radius * 2)};
    canvas.DrawRoundedRect({ring.position + glm::vec2(0, 5), ring.size}, radius, {0, 0, 0, 0.3f}, {.softness = 5});
    canvas.DrawRoundedRect(ring, radius, theme.ink);
    canvas.DrawRoundedRect({ring.position + glm::vec2(4), ring.size - glm::vec2(8)}, radius - 4, colour);
    // The icon's half side is 0.62 of the radius, so its corners reach about 0.88 of it. At radius
    // 46 that is 40 pixels, still within the coloured disc of 42.
    canvas.DrawImage(icon, {centre - radius * 0.62f, glm::vec2(radius * 1.24f)});
    // At zero or below the ability is ready: neither the shade nor the seconds text is drawn.
    // Above zero the value is the shaded share of the disc, so 0.4 darkens two fifths.
    if (cooldown <= 0) return;
    canvas.DrawRadialFill(nullptr, {ring.position + glm::vec2(4), ring.size - glm::vec2(8)}, cooldown,
                          {0.1f, 0.06f, 0.16f, 0.62f}, {.clockwise = false, .cornerRadius = radius});
    canvas.DrawTextCentred(theme.button, seconds, ring, {.outlineColour = theme.ink});
}

} // namespace

TEST_F(SceneLook, WidgetsOverTheArena) {
    constexpr int width = 1280, height = 720;
    RenderTexture world(width, height, {.samples = 4});
    world.Bind();
    Arena arena;
    arena.Draw({width, height});
    // The multisampled picture has to be resolved before its colour texture is sampled as the
    // backdrop below.
    world.Resolve();

    RenderTexture target(width, height);
    target.Bind();
    Canvas canvas;
    Theme theme;
    const Texture panel(Image::RasteriseSvg(PanelSvg, 64, 64));
    // The icons are rasterised at 96 pixels but shown at about 57 and 72, so mipmaps keep the
    // shrunken edges smooth.
    const Texture bolt(Image::RasteriseSvg(BoltSvg, 96, 96), {.filter = TextureFilter::LinearMipmaps});
    const Texture shield(Image::RasteriseSvg(ShieldSvg, 96, 96), {.filter = TextureFilter::LinearMipmaps});

    canvas.Begin({width, height});
    canvas.DrawImage(world.Colour(), {{0, 0}, {width, height}}, {.uv = RenderTexture::UvRect()});
    canvas.FillRect({{0, 0}, {width, height}}, {0.11f, 0.08f, 0.2f, 0.45f});

    // The score pill at the top.
    const Rect pill{{width / 2.0f - 150, 18}, {300, 58}};
    canvas.DrawRoundedRect({pill.position + glm::vec2(0, 5), pill.size}, 29, {0, 0, 0, 0.3f}, {.softness = 6});
    canvas.DrawRoundedRect(pill, 29, theme.ink);
    // Inside the 4 pixel border, the halves run from 4 to 150 and from 150 to 296, so they meet in
    // the middle of the 300 pixel pill.
    canvas.DrawRoundedRect({pill.position + glm::vec2(4), {146, 50}}, 25, Hex(0xff5a5f));
    canvas.DrawRoundedRect({pill.position + glm::vec2(150, 4), {146, 50}}, 25, Hex(0x3d8bff));
    canvas.DrawTextCentred(theme.button, "3", {pill.position + glm::vec2(4), {146, 50}}, {.outlineColour = theme.ink});
    canvas.DrawTextCentred(theme.button, "2", {pill.position + glm::vec2(150, 4), {146, 50}},
                           {.outlineColour = theme.ink});

    // The results panel: drop shadow, nine-slice frame, ribbon and title.
    const Rect frame{{width / 2.0f - 300, 150}, {600, 430}};
    canvas.DrawRoundedRect({frame.position + glm::vec2(0, 14), frame.size}, 36, {0.05f, 0.02f, 0.1f, 0.45f},
                           {.softness = 22});
    canvas.DrawNineSlice(panel, frame, {24, 24, 24, 24}, 1.5f);
    // The ribbon is centred, with 90 pixels on either side, and starts 38 above the frame, so 46
    // of its 84 pixels overlap the panel. It must therefore be drawn after it.
    const Rect ribbon{{frame.position.x + 90, frame.position.y - 38}, {420, 84}};
    canvas.DrawRoundedRect({ribbon.position + glm::vec2(0, 6), ribbon.size}, 26, {0, 0, 0, 0.25f}, {.softness = 6});
    canvas.DrawRoundedRect(ribbon, 26, theme.ink);
    canvas.DrawRoundedRect({ribbon.position + glm::vec2(4), ribbon.size - glm::vec2(8)}, 22, Hex(0xffc93c));
    canvas.DrawRoundedRect({ribbon.position + glm::vec2(14, 9), {ribbon.size.x - 28, 26}}, 13, {1, 1, 1, 0.3f});
    canvas.DrawTextCentred(
        theme.title, "VICTORY!", ribbon,
        {.outlineColour = theme.ink, .shadowOffset = {0, 4}, .shadowColour = {0.1f, 0.06f, 0.16f, 0.6f}});

    const glm::vec2 bodyAt{frame.position.x + 56, frame.position.y + 78};
    // The layout is kept because its size bounds the pixel count at the end. The width of 488
    // leaves the same 56 pixel margin on both sides of the 600 pixel frame.
    const TextLayout body = canvas.DrawText(
        theme.body,
        "You earned <color=#e0891a>120 medals</color> and moved three steps along the road to "
        "<color=#2a86d6>Yssolin, the lamplighter</color>.",
        bodyAt, {.colour = theme.ink}, {.maxWidth = 488, .align = TextAlign::Centre, .lineSpacing = 1.2f});

    // Progress along the road.
    const Rect track{{frame.position.x + 70, frame.position.y + 200}, {460, 34}};
    canvas.DrawRoundedRect(track, 17, theme.ink);
    canvas.DrawRoundedRect({track.position + glm::vec2(4), track.size - glm::vec2(8)}, 13, Hex(0xe9dcc9));
    // The fill is 0.35 of the inner width, matching 7 / 20 in the label: 452 * 0.35 is about 158
    // pixels.
    canvas.DrawRoundedRect({track.position + glm::vec2(4), {(track.size.x - 8) * 0.35f, track.size.y - 8}}, 13,
                           Hex(0x4cd07d));
    canvas.DrawRoundedRect({track.position + glm::vec2(10, 7), {(track.size.x - 20) * 0.35f - 6, 7}}, 3,
                           {1, 1, 1, 0.35f});
    canvas.DrawTextCentred(theme.label, "7 / 20", track, {.outlineColour = theme.ink});

    // The three buttons cover the resting, pressed and disabled states. The upper two leave a 16
    // pixel gap and 56 pixel margins; the third is centred below.
    DrawButton(canvas, theme, {{frame.position.x + 56, frame.position.y + 268}, {236, 72}}, Hex(0x4cd07d), "CONTINUE",
               false, false);
    DrawButton(canvas, theme, {{frame.position.x + 308, frame.position.y + 268}, {236, 72}}, Hex(0x3d8bff), "SHARE",
               true, false);
    DrawButton(canvas, theme, {{frame.position.x + 182, frame.position.y + 352}, {236, 60}}, Hex(0x3d8bff), "RANKED",
               false, true);

    // The abilities in the corner, one cooling down; a player's chat line with its tags shown as typed.
    DrawAbility(canvas, theme, bolt, {width - 210.0f, height - 86.0f}, 46, Hex(0xffb545), 0, "");
    DrawAbility(canvas, theme, shield, {width - 90.0f, height - 120.0f}, 58, Hex(0x5fc9f0), 0.4f, "3");
    canvas.DrawRoundedRect({{24, height - 70.0f}, {440, 46}}, 23, {0.1f, 0.06f, 0.16f, 0.55f});
    // The line isn't given a wrapping width, so whatever passes x = 444 is cut off here instead of
    // spilling out of the 440 pixel bubble.
    canvas.PushClip({{44, height - 70.0f}, {400, 46}});
    // With markup off, a player's typed tags are shown as characters and can't recolour the line.
    canvas.DrawText(theme.body, "Pemmet: gg <color=#f00>wp</color> that last trap was something else entirely",
                    {44, height - 60.0f}, {.colour = {1, 1, 1, 0.95f}}, {.markup = false});
    canvas.PopClip();
    canvas.End();

    const Image image = target.ReadPixels();
    image.SavePng("render_widgets.png");
    // The sample is 24 pixels across and 32 down inside the button: left of the centred label and
    // just below the gloss, which ends about 30 down.
    const glm::u8vec4 continueFace =
        image.At(static_cast<int>(frame.position.x) + 80, static_cast<int>(frame.position.y) + 300);
    EXPECT_GT(continueFace.g, continueFace.r + 60) << "the primary button is green";
    int ink = 0;
    for (int y = static_cast<int>(bodyAt.y); y < static_cast<int>(bodyAt.y + body.size.y); ++y) {
        // The cream panel has red at 255 and the ink at 59, so a limit of 120 separates them. The
        // orange words, with red at 224, aren't counted, but the blue name is.
        for (int x = static_cast<int>(bodyAt.x); x < static_cast<int>(bodyAt.x + body.size.x); ++x)
            if (image.At(x, y).r < 120) ++ink;
    }
    EXPECT_GT(ink, 500) << "the body text is drawn dark on the panel";
}
