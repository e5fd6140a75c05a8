/*
 * Draws small scenes into a 96 by 96 target, reads the pixels back and compares them at points
 * worked out from the camera scale. View bundles the target with a renderer, and its Draw runs the
 * sequence of bind, clear, Begin, submit, End and read; tests that need their own lighting spell
 * the same sequence out. Further tests check the frame counters and the errors raised when Begin,
 * Draw and End are called out of turn.
 */
#include "platform/engine/gpu/frame_stats.h"
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/gpu/renderer.h"
#include "platform/engine/gpu/solids.h"
#include "tests/engine/gpu/render_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// A view 4 metres high gives 24 pixels per metre. Seen from the front, world (x, y) falls on pixel
// (48 + 24x, 48 - 24y), which is how the sample points below are found; changing this size moves
// them all.
constexpr int Size = 96;

/// A camera looking straight down -z at the origin, showing 4 metres from bottom to top.
Camera FrontCamera() {
    Camera camera = Camera::Orthographic(4);
    camera.LookAt({0, 0, 10}, {0, 0, 0});
    return camera;
}

glm::mat4 At(glm::vec3 position) {
    return glm::translate(glm::mat4(1), position);
}

struct View {
    RenderTexture target{Size, Size};
    Renderer renderer;

    // The target is bound before the clear so that clearing, drawing and reading concern the same
    // image. The callback runs between Begin and End, the one stretch in which draws are accepted.
    // Lighting is fixed to its defaults here.
    template <class Submit>
    Image Draw(Submit submit, const Camera& camera = FrontCamera(), glm::vec4 background = {0, 0, 0, 1}) {
        target.Bind();
        Renderer::Clear(background);
        renderer.Begin(camera, Lighting{}, {Size, Size});
        submit(renderer);
        renderer.End();
        return target.ReadPixels();
    }
};

Material Unlit(glm::vec4 colour) {
    Material material;
    material.shading = Shading::Unlit;
    material.colour = colour;
    return material;
}

} // namespace

class Renderer3D : public RenderTest {};

TEST_F(Renderer3D, UnlitQuadIsItsColourWhereItStands) {
    View view;
    const Mesh quad(RoundedBox({2, 2, 0.1f}, 0));
    const Image image = view.Draw([&](Renderer& r) { r.Draw(quad, At({-1, 1, 0}), Unlit({1, 0, 0, 1})); });
    // The quad covers the top-left quarter: metres -2..0 across and 0..2 up.
    EXPECT_EQ(image.At(24, 24), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(72, 24), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(image.At(24, 72), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(Renderer3D, TexturesMapUprightOntoSolids) {
    View view;
    Image picture(2, 2, {0, 0, 255, 255});
    picture.Set(0, 0, {255, 0, 0, 255}); // top left red
    picture.Set(1, 1, {0, 255, 0, 255}); // bottom right green
    Material material = Unlit({1, 1, 1, 1});
    // Nearest filtering keeps the four texels as flat blocks. The 4 metre plane fills the view, so
    // each block is 48 pixels wide and exact colours can be expected well inside it.
    material.texture = std::make_shared<Texture>(picture, TextureOptions{.filter = TextureFilter::Nearest});
    Camera top = Camera::Orthographic(4);
    // Looking straight down, an up vector along y would be parallel to the view. Passing -z
    // instead puts -z at the top of the image, so world (x, z) falls on pixel (48 + 24x, 48 +
    // 24z).
    top.LookAt({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
    const Mesh plane(Plane(4, 4));
    const Image image = view.Draw([&](Renderer& r) { r.Draw(plane, glm::mat4(1), material); }, top);
    EXPECT_EQ(image.At(20, 20), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(76, 76), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.At(76, 20), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(Renderer3D, ToonLightIsBrighterOnTheSunnySide) {
    View view;
    const Mesh ball(Sphere(1.6f, 32, 16));
    Material white;
    white.rim = 0;
    view.target.Bind();
    Renderer::Clear({0, 0, 0, 1});
    Lighting sideways;
    sideways.sunDirection = {1, 0, 0}; // from the left
    view.renderer.Begin(FrontCamera(), sideways, {Size, Size});
    view.renderer.Draw(ball, glm::mat4(1), white);
    view.renderer.End();
    const Image image = view.target.ReadPixels();
    // Both samples lie 18 pixels, or 0.75 metres, from the centre, well within the 1.6 metre
    // radius, so they differ in side and not in distance from the edge.
    const glm::u8vec4 lit = image.At(30, 48), dark = image.At(66, 48);
    EXPECT_GT(lit.g, dark.g + 40);
    EXPECT_GT(dark.g, 60) << "the ambient keeps the dark side readable";
}

TEST_F(Renderer3D, MirroredDrawsKeepTheirOutsideOut) {
    View view;
    const Mesh ball(Sphere(1.6f, 32, 16));
    Material white;
    white.rim = 0;
    Lighting frontal;
    frontal.sunDirection = {0, 0, -1}; // from the camera
    // A scale of -1 in x reverses the winding of the triangles. If culling ignored that, the near
    // half would vanish and the far half, lit from behind its normals, would show at the centre.
    for (const glm::vec3 scale : {glm::vec3{1, 1, 1}, {-1, 1, 1}}) {
        view.target.Bind();
        Renderer::Clear({0, 0, 0, 1});
        view.renderer.Begin(FrontCamera(), frontal, {Size, Size});
        view.renderer.Draw(ball, glm::scale(glm::mat4(1), scale), white);
        view.renderer.End();
        EXPECT_GT(view.target.ReadPixels().At(48, 48).g, 200) << "the near side faces the light, scale x " << scale.x;
    }
}

TEST_F(Renderer3D, OutlineRimsTheSilhouetteOnly) {
    View view;
    const Mesh ball(Sphere(1, 32, 16));
    Material material = Unlit({1, 1, 1, 1});
    material.outlineWidth = 0.2f;
    material.outlineColour = {0, 0, 1, 1};
    const Image image = view.Draw([&](Renderer& r) { r.Draw(ball, glm::mat4(1), material); });
    EXPECT_EQ(image.At(48, 48), glm::u8vec4(255, 255, 255, 255));
    // The ball ends 24 pixels from the centre and the 0.2 metre outline at about 29, so 26 falls
    // in the band and 36 falls on the background.
    const glm::u8vec4 rim = image.At(48 + 26, 48); // 1.1 m from the centre
    EXPECT_GT(rim.b, 200);
    EXPECT_LT(rim.r, 40);
    EXPECT_EQ(image.At(48 + 36, 48), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(Renderer3D, PerDrawPropertiesTintFlashAndFade) {
    View view;
    const Mesh quad(RoundedBox({1, 1, 0.1f}, 0));
    const Material white = Unlit({1, 1, 1, 1});
    const Image image = view.Draw([&](Renderer& r) {
        r.Draw(quad, At({-1.2f, 1, 0}), white, {.tint = {0, 1, 0, 1}});
        // The base is black because a flash that multiplied the colour would leave it black;
        // getting full magenta shows that the flash replaces it.
        r.Draw(quad, At({1.2f, 1, 0}), Unlit({0, 0, 0, 1}), {.flash = 1, .flashColour = {1, 0, 1}});
        r.Draw(quad, At({0, -1, 0}), white, {.alpha = 0.5f});
    });
    EXPECT_EQ(image.At(19, 24), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.At(77, 24), glm::u8vec4(255, 0, 255, 255));
    const glm::u8vec4 faded = image.At(48, 72);
    // Half of white over black is 127.5, and the tolerance allows for rounding. Fading works
    // although this test never marks the material transparent.
    EXPECT_NEAR(faded.r, 128, 3);
}

TEST_F(Renderer3D, TransparentMeshesBlendFarthestFirst) {
    View view;
    const Mesh quad(RoundedBox({2, 2, 0.01f}, 0));
    Material red = Unlit({1, 0, 0, 0.5f}), blue = Unlit({0, 0, 1, 0.5f});
    red.transparent = blue.transparent = true;
    // Submitted nearest first; drawn blue (far) then red (near), so red dominates.
    const Image image = view.Draw([&](Renderer& r) {
        r.Draw(quad, At({0, 0, 1}), red);
        r.Draw(quad, At({0, 0, -1}), blue);
    });
    const glm::u8vec4 mixed = image.At(48, 48);
    // Blue over black gives 128 blue; red at half strength over that gives 128 red and halves the
    // blue to 64. Drawing in submission order would swap the two numbers.
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 64, 3);
}

TEST_F(Renderer3D, ShadowsLinesAndParticlesDrawAndAreCounted) {
    View view;
    Camera top = Camera::Orthographic(4);
    top.LookAt({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
    // Zero velocity and acceleration, with equal start and end sizes, keep the sparks at the point
    // of emission, so pixel (77, 19) can be worked out from x = 1.2 and z = -1.2.
    ParticleSystem sparks({.lifetimeMin = 5,
                           .lifetimeMax = 5,
                           .velocityMin = {},
                           .velocityMax = {},
                           .acceleration = {},
                           .sizeStart = 0.6f,
                           .sizeEnd = 0.6f,
                           .colourStart = {1, 1, 0, 1},
                           .colourEnd = {1, 1, 0, 1}},
                          7);
    sparks.Emit(3, {1.2f, 0.5f, -1.2f});
    // Taking the stats here discards what was counted before, so the next reading covers this
    // image alone.
    TakeFrameStats();
    const Image image = view.Draw(
        [&](Renderer& r) {
            r.DrawBlobShadow({-1, 0, -1}, 0.8f, 1.0f);
            r.DrawLine({-2, 0, 1}, {2, 0, 1}, 0.5f, {0, 1, 0, 1}, glm::vec3{0, 1, 0});
            r.DrawParticles(sparks);
        },
        top, {1, 1, 1, 1});
    const FrameStats stats = TakeFrameStats();
    EXPECT_EQ(stats.drawCalls, 3);
    // The shadow and the line are one quad each, and the three particles are a quad each but share
    // a single draw call, giving 10 triangles in 3 calls.
    EXPECT_EQ(stats.triangles, 2 + 2 + 3 * 2);
    EXPECT_LT(image.At(24, 24).r, 80) << "shadow centre";
    EXPECT_EQ(image.At(4, 4), glm::u8vec4(255, 255, 255, 255)) << "outside the shadow";
    EXPECT_EQ(image.At(48, 72), glm::u8vec4(0, 255, 0, 255)) << "line";
    EXPECT_EQ(image.At(48, 60), glm::u8vec4(255, 255, 255, 255)) << "beside the line";
    const glm::u8vec4 spark = image.At(77, 19);
    EXPECT_GT(spark.r, 240);
    EXPECT_LT(spark.b, 40);
}

TEST_F(Renderer3D, ClosedPolylinesJoinWithoutGaps) {
    View view;
    Camera top = Camera::Orthographic(4);
    top.LookAt({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
    const glm::vec3 square[] = {{-1.5f, 0, -1.5f}, {1.5f, 0, -1.5f}, {1.5f, 0, 1.5f}, {-1.5f, 0, 1.5f}};
    const Image image =
        view.Draw([&](Renderer& r) { r.DrawPolyline(square, 0.5f, {1, 0, 0, 1}, glm::vec3{0, 1, 0}, true); }, top);
    // The centreline turns 36 pixels from the middle and the stroke reaches 42, so these points
    // lie beyond the ends of both sides that meet there. Segments cut off square at their end
    // points would leave them black.
    for (const glm::ivec2 corner : {glm::ivec2{87, 87}, {8, 8}, {87, 8}, {8, 87}})
        EXPECT_GT(image.At(corner.x, corner.y).r, 200) << "mitred corner " << corner.x << "," << corner.y;
    EXPECT_GT(image.At(48, 84).r, 200) << "the closing side";
    EXPECT_EQ(image.At(48, 48), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(image.At(94, 94), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(Renderer3D, MisuseOfTheFrameIsAnError) {
    Renderer renderer;
    const Mesh quad(Plane(1, 1));
    EXPECT_THROW(renderer.Draw(quad, glm::mat4(1), Material{}), std::logic_error);
    EXPECT_THROW(renderer.End(), std::logic_error);
    renderer.Begin(FrontCamera(), Lighting{}, {8, 8});
    EXPECT_THROW(renderer.Begin(FrontCamera(), Lighting{}, {8, 8}), std::logic_error);
    // End succeeds here because the rejected second Begin left the open frame as it was.
    renderer.End();
    // A zero width is reported as a bad argument, a different exception type from the calls made
    // out of order.
    EXPECT_THROW(renderer.Begin(FrontCamera(), Lighting{}, {0, 8}), std::invalid_argument);
}
