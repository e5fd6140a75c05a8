/*
 * Renders a small world to images and counts strongly blue pixels, so that a settings component's
 * effect on the outline shows as a number. A change to the world is followed by RunFrame and then
 * a render, and the three counts are compared with one another. The warm-up test draws nothing: it
 * reads a static request list that is emptied as it is taken, so the order of its calls matters.
 */
#include "platform/engine/engine_components.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/scene_drawing/toon_shading.h"
#include "platform/engine/scene_drawing/warm_up_shaders.h"
#include "platform/engine/world.h"
#include "tests/engine/gpu/render_fixture.h"

#include <vector>

using namespace engine;

namespace {

constexpr glm::ivec2 Size{64, 64};

/// A toon ball with a thick blue outline in front of a camera.
void Stage(World& world) {
    Object& camera = world.CreateObject("Camera");
    auto& lens = camera.AddComponent<SceneCamera>();
    lens.clearColour = {0, 0, 0, 1};
    camera.SetPosition({0, 0, 6});
    // The half turn about y makes the camera at z = 6 face back towards the ball.
    camera.local.SetEulerDegrees({0, 180, 0});
    auto& ball = world.CreateObject("Ball").AddComponent<MeshRenderer>();
    ball.parts = {SolidPart{.kind = SolidKind::Sphere, .size = glm::vec3(2), .segments = 24}};
    ball.material.outlineWidth = 0.3f;
    ball.material.outlineColour = {0, 0, 1, 1};
}

// Black background and grey shading can't count, because blue must pass 150 while red and green
// stay under 60.
int BluePixels(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (const glm::u8vec4 p = image.At(x, y); p.z > 150 && p.x < 60 && p.y < 60) ++count;
    return count;
}

} // namespace

class SceneRenderSettings : public RenderTest {};

TEST_F(SceneRenderSettings, TheToonShadingInForceReachesTheDrawAndItsRemovalRestoresTheDefaults) {
    World world;
    Stage(world);
    SceneRenderer renderer([] { return Size; });
    world.RunFrame(0.02f);
    const int outlined = BluePixels(renderer.RenderToImage(world, Size));
    EXPECT_GT(outlined, 20);

    Object& settings = world.CreateObject("Render settings");
    settings.AddComponent<ToonShading>().manager.enableOutline = false;
    world.RunFrame(0.02f);
    EXPECT_EQ(BluePixels(renderer.RenderToImage(world, Size)), 0) << "the settings turned the outlines off";

    world.Destroy(settings);
    world.RunFrame(0.02f);
    // Equality with the first count, not just a number above 20, shows that nothing of the removed
    // settings lingers.
    EXPECT_EQ(BluePixels(renderer.RenderToImage(world, Size)), outlined);
}

TEST(WarmUpShaders, AsksForItsCollectionOnceWhenItStarts) {
    // The list is static, so requests left by earlier tests are dropped first.
    static_cast<void>(WarmUpShaders::TakeRequests());
    World world;
    auto& warm = world.CreateObject("Warm-up").AddComponent<WarmUpShaders>();
    warm.shaderVariantCollection = {Shading::Spawn, Shading::Unlit};
    EXPECT_TRUE(WarmUpShaders::TakeRequests().empty()) << "nothing before it starts";
    world.RunFrame(0.02f);
    EXPECT_EQ(WarmUpShaders::TakeRequests(), (std::vector<Shading>{Shading::Spawn, Shading::Unlit}));
    world.RunFrame(0.02f);
    EXPECT_TRUE(WarmUpShaders::TakeRequests().empty()) << "the scene renderer takes them once";
}
