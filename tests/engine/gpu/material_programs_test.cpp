/*
 * Draws simple solids with chosen shadings into a 64 pixel target and samples pixels to see which
 * settings reached the shader. View owns a target and a renderer, and its Draw wraps the caller's
 * submissions in Begin and End before reading back. The tests cover named inputs on materials and
 * draws, the clock and tint of the Spawn shading, the toon settings, and compiling programs ahead
 * of use.
 */
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/gpu/renderer.h"
#include "platform/engine/gpu/solids.h"
#include "tests/engine/gpu/render_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <vector>

using namespace engine;

namespace {

// With 4 metres shown from bottom to top, one metre is 16 pixels in the orthographic view, and
// Size / 2 is the origin.
constexpr int Size = 64;

/// Looks down -z at the origin through an orthographic lens showing 4 metres from bottom to top.
Camera Front(Projection projection = Projection::Orthographic) {
    // From 5 metres, a lens of 44 degrees shows 2 x 5 x tan(22), about 4 metres, so both
    // projections frame the solids almost alike.
    Camera camera = projection == Projection::Orthographic ? Camera::Orthographic(4) : Camera::Perspective(44);
    camera.LookAt({0, 0, 5}, {0, 0, 0});
    return camera;
}

struct View {
    RenderTexture target{Size, Size};
    Renderer renderer;

    template <class Submit>
    Image Draw(Submit submit, const Camera& camera = Front()) {
        target.Bind();
        Renderer::Clear({0, 0, 0, 1});
        renderer.Begin(camera, Lighting{}, {Size, Size});
        submit(renderer);
        renderer.End();
        return target.ReadPixels();
    }
};

Material Of(Shading shading) {
    Material material;
    material.shading = shading;
    // Without this the rim light could add to the colours that the tests compare.
    material.rim = 0;
    return material;
}

} // namespace

class MaterialPrograms : public RenderTest {};

TEST_F(MaterialPrograms, NamedInputsReachTheirProgramAndADrawsOwnOverridesItsMaterials) {
    const Mesh quad(RoundedBox({3, 3, 0.1f}, 0));
    const glm::vec4 green{0, 1, 0, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* what;
        std::vector<MaterialInput> material, draw;
        glm::u8vec4 seen;
    };
    // An input matches by name and kind together: the Float entry under a colour's name leaves the
    // quad white instead of turning it black. Where the material and the draw both set a colour,
    // the draw's is seen.
    const Case cases[] = {
        {"nothing set: white", {}, {}, {255, 255, 255, 255}},
        {"the material's diffuse colour", {{"_DiffuseChx", MaterialInputKind::Colour, green}}, {}, {0, 255, 0, 255}},
        {"the draw's diffuse colour wins",
         {{"_DiffuseChx", MaterialInputKind::Colour, green}},
         {{"_DiffuseChx", MaterialInputKind::Colour, red}},
         {255, 0, 0, 255}},
        {"unlit also takes the runtime tint", {}, {{"runtimeTint", MaterialInputKind::Colour, blue}}, {0, 0, 255, 255}},
        {"a float under a colour's name is ignored",
         {{"_DiffuseChx", MaterialInputKind::Float, glm::vec4(0)}},
         {},
         {255, 255, 255, 255}},
    };
    View view;
    for (const Case& c : cases) {
        Material material = Of(Shading::Unlit);
        material.inputs.entries = c.material;
        DrawProperties properties;
        // Set on the draw and not on the material, so that one material can serve many draws with
        // different values.
        properties.inputs.entries = c.draw;
        const Image image = view.Draw([&](Renderer& r) { r.Draw(quad, glm::mat4(1), material, properties); });
        EXPECT_EQ(image.At(Size / 2, Size / 2), c.seen) << c.what;
    }
}

TEST_F(MaterialPrograms, TheSpawnWallShowsOnlyOnceItsClockRunsAndInItsTint) {
    const Mesh quad(RoundedBox({3, 3, 0.1f}, 0));
    View view;
    // Draws the wall at one moment of its clock and returns a single pixel, so that each check
    // below differs from the others in just the time or the tint.
    const auto at = [&](float time, glm::vec4 tint) {
        DrawProperties properties;
        properties.inputs.SetFloat(inputs::ShaderTime, time);
        properties.inputs.SetColour(inputs::RuntimeTint, tint);
        const Image image = view.Draw([&](Renderer& r) {
            r.Draw(quad, glm::translate(glm::mat4(1), {0, -1, 0}), Of(Shading::Spawn), properties);
        });
        // The wall is 3 metres tall and centred at y = -1, so it reaches from -2.5 to 0.5. Four
        // pixels are a quarter of a metre, which keeps the sample on the wall.
        return image.At(Size / 2, Size / 2 + 4);
    };
    EXPECT_EQ(at(-0.5f, {1, 0, 0, 1}), glm::u8vec4(0, 0, 0, 255)) << "nothing before its clock starts";
    const glm::u8vec4 lit = at(0.3f, {1, 0, 0, 1});
    EXPECT_GT(lit.x, 40) << "a running wall glows in its tint";
    EXPECT_GT(lit.x, lit.z);
    EXPECT_EQ(at(0.3f, {1, 0, 0, 0}), glm::u8vec4(0, 0, 0, 255)) << "the tint's alpha fades the whole wall";
    // The same point is compared at two times, so a pattern that stood still would fail.
    EXPECT_NE(at(0.3f, {1, 0, 0, 1}), at(0.6f, {1, 0, 0, 1})) << "its bands move with the clock";
}

TEST_F(MaterialPrograms, ToonSettingsGovernTheOutlinesAndSurfacesOfTheirShadingsOnly) {
    const Mesh ball(Sphere(1, 32, 16));
    struct Case {
        const char* what;
        ToonShaderManager toon;
        Projection projection;
        bool outline;
        bool lit;
    };
    ToonShaderManager off;
    off.enableOutline = false;
    // Sets just the orthographic width to zero. The same settings appear twice in the table, and
    // under perspective the outline must still be drawn.
    ToonShaderManager thinOrthographic;
    thinOrthographic.orthographicOutlineWidth = 0;
    // Copied from the settings with outlines off, but applied to Unlit alone. The ball is Toon, so
    // it must keep its outline in spite of them.
    ToonShaderManager notGoverned = off;
    notGoverned.materials = {Shading::Unlit};
    ToonShaderManager dark;
    dark.diffuseModifier = 0;
    const Case cases[] = {
        {"the defaults draw the material's outline", {}, Projection::Orthographic, true, true},
        {"outlines switched off", off, Projection::Orthographic, false, true},
        {"no width under this projection", thinOrthographic, Projection::Orthographic, false, true},
        {"the other projection's width is its own", thinOrthographic, Projection::Perspective, true, true},
        {"a shading the settings do not govern", notGoverned, Projection::Orthographic, true, true},
        {"the diffuse modifier scales the lit colour", dark, Projection::Orthographic, true, false},
    };
    Material material = Of(Shading::Toon);
    material.outlineWidth = 0.25f;
    material.outlineColour = {0, 0, 1, 1};
    for (const Case& c : cases) {
        // A new renderer for each case, so toon settings from the previous one cannot carry over.
        View view;
        view.renderer.SetToon(c.toon);
        const Camera camera = Front(c.projection);
        const Image image = view.Draw([&](Renderer& r) { r.Draw(ball, glm::mat4(1), material); }, camera);
        // The ball's edge at x = 1 m: find the rim just outside it on the middle row.
        bool blue = false;
        // Scans from the centre to the right edge, passing the ball's edge near pixel 48. A pixel
        // counts when it is strongly blue with little red or green, so the lit surface is not
        // taken for the outline.
        for (int x = Size / 2; x < Size; ++x) {
            const glm::u8vec4 pixel = image.At(x, Size / 2);
            if (pixel.z > 150 && pixel.x < 60 && pixel.y < 60) blue = true;
        }
        const glm::u8vec4 centre = image.At(Size / 2, Size / 2);
        EXPECT_EQ(blue, c.outline) << c.what;
        // The limit is a sum over three channels and not zero, so a faint remainder of light still
        // counts as dark when the diffuse modifier is 0.
        EXPECT_EQ(centre.x + centre.y + centre.z > 60, c.lit) << c.what;
    }
}

TEST_F(MaterialPrograms, WarmUpCompilesTheProgramsBeforeTheirFirstDraw) {
    Renderer renderer;
    // Toon is ready as soon as the renderer exists, before anything is drawn.
    EXPECT_TRUE(renderer.IsCompiled(Shading::Toon));
    // Has to be checked before WarmUp, to show that the later change comes from that call and not
    // from construction.
    EXPECT_FALSE(renderer.IsCompiled(Shading::Spawn)) << "a shading nobody draws costs no compile";
    const std::array<Shading, 2> variants{Shading::Spawn, Shading::Unlit};
    renderer.WarmUp(variants);
    EXPECT_TRUE(renderer.IsCompiled(Shading::Spawn));
    EXPECT_TRUE(renderer.IsCompiled(Shading::Unlit));
}
