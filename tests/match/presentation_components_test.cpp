/*
 * Checks the small components that spin, turn toward the mouse, fade a glow, fill a ring or colour
 * an image. Most are put on an object of a fresh world and stepped with chosen frame times, so the
 * expected angle or opacity follows from speed or life and the seconds passed. The pure
 * conversions, the angles toward the mouse and hue to RGB, are called directly without a frame.
 * Several timed tests first run a frame of zero seconds, which gets the component going without
 * using up any time.
 */
#include "client/match/views/circle_fill_indicator.h"
#include "client/match/views/effect.h"
#include "client/match/views/hsv.h"
#include "client/match/views/resource_views.h"
#include "client/match/views/rotations.h"
#include "platform/engine/input/input.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/transform.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

glm::vec3 WorldAngles(const engine::Object& object) {
    return engine::EulerDegreesOf(object.Rotation());
}

TEST(Rotations, ASpinWithNoAxisDoesNotTurnAndAStaticRotationOutlastsItsParent) {
    engine::World world;
    engine::Object& parent = world.CreateObject("Parent");
    engine::Object& still = world.CreateObject("Still", &parent);
    auto& spin = world.CreateObject("Spin").AddComponent<client::SpinObject>();
    // Switching off z alone is enough for no axis, so the test also relies on x and y being off by
    // default.
    spin.zRotate = false;
    still.AddComponent<client::StaticRotation>();
    auto& turning = parent.AddComponent<client::Rotate>();
    turning.rotationSpeed = 90;
    // Ten frames make one second. The parent has to pass only 30 degrees, so the check doesn't
    // hang on how the first frame is counted.
    for (int i = 0; i < 10; ++i) world.RunFrame(0.1f);
    // The angle of a quaternion is its whole turn about whatever axis, so 0 means no turn at all.
    // Normalising a zero axis would give NaN, which EXPECT_NEAR rejects as well.
    EXPECT_NEAR(glm::angle(spin.GetObject().local.rotation), 0, 1e-5) << "no axis, no turn";
    EXPECT_GT(std::abs(WorldAngles(parent).y), 30) << "the parent turns";
    EXPECT_NEAR(glm::angle(still.Rotation()), 0, 1e-4) << "the child keeps its own rotation";
}

TEST(Rotations, ASpinTurnsAboutItsEnabledAxesAtItsSpeed) {
    engine::World world;
    auto& spin = world.CreateObject("Spin").AddComponent<client::SpinObject>();
    spin.speed = 90;
    spin.zRotate = false;
    spin.yRotate = true;
    world.RunFrame(0);
    // Half a second at 90 degrees per second gives the 45 degrees expected below.
    world.RunFrame(0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(spin.GetObject().local.rotation)), 45, 0.1);
    EXPECT_EQ(spin.Direction(), glm::vec3(0, 1, 0));
}

TEST(RotateToMouse, LiesFlatAndTurnsByTheMouseAcrossAgainstTheDepth) {
    // The mouse's height on the screen plays no part: only across and depth.
    for (auto [screen, mouse, angle] : {std::tuple{glm::vec3(100, 100, 0.5f), glm::vec3(100, 0, 0), 0.0f},
                                        {glm::vec3(100, 100, 0.5f), glm::vec3(99.5f, 700, 0), 45.0f},
                                        {glm::vec3(100, 300, 0.5f), glm::vec3(100.5f, 5, 0), -45.0f},
                                        {glm::vec3(100, 100, 0), glm::vec3(0, 50, 0), 90.0f}}) {
        // The expected angles equal atan2(screen.x - mouse.x, screen.z - mouse.z). In the second
        // row 100 - 99.5 = 0.5 across against a depth of 0.5 gives 45 degrees; in the last, 100
        // across with no depth gives 90, where a plain division would break down.
        const glm::vec3 angles = client::RotateToMouse::AnglesToward(screen, mouse);
        EXPECT_EQ(angles.x, 90);
        EXPECT_EQ(angles.y, 90);
        EXPECT_NEAR(angles.z, angle, 1e-3);
    }
}

TEST(LookAtMouse, LooksUpTheScreenWhenTheMouseIsHigh) {
    engine::World world;
    world.SetScreenSize({800, 600});
    engine::Object& eye = world.CreateObject("Camera");
    eye.SetPosition({0, 1, -10});
    eye.AddComponent<engine::SceneCamera>();
    engine::Object& looker = world.CreateObject("Looker");
    looker.AddComponent<client::LookAtMouse>();
    // Queues the move first and then runs the frame that takes it in. The result is the looker's
    // forward axis, +z turned by its rotation.
    const auto lookWith = [&](glm::vec2 mouse) {
        world.GetInput().Push(engine::MouseMoveEvent{mouse});
        world.RunFrame(1.0f / 60);
        return looker.Rotation() * glm::vec3(0, 0, 1);
    };
    // The same looker is steered three times, so the looks are compared with one another and not
    // with exact directions.
    const glm::vec3 high = lookWith({400, 590}); // measured from the bottom
    const glm::vec3 low = lookWith({400, 10});
    const glm::vec3 right = lookWith({790, 300});
    EXPECT_LT(high.z, 0) << "it turns toward the camera";
    EXPECT_GT(high.y, low.y) << "a mouse at the top of the screen lifts its look";
    EXPECT_GT(std::abs(right.x), 0.05f) << "and it follows the mouse across";
}

TEST(LightFade, FadesItsGlowOverItsLifeThenRemovesIt) {
    engine::World world;
    engine::Object& glow = world.CreateObject("Light");
    auto& light = glow.AddComponent<engine::MeshRenderer>();
    // Starts at 0.5 and not at 1, which shows that the fade scales the glow's own opacity: after
    // 0.1 of 0.2 seconds, 0.5 * 0.5 = 0.25 is left.
    light.properties.alpha = 0.5f;
    auto& fade = glow.AddComponent<client::LightFade>();
    fade.life = 0.2f;
    world.RunFrame(0);
    world.RunFrame(0.1f);
    EXPECT_NEAR(light.properties.alpha, 0.25f, 1e-4) << "half the life, half the glow";
    world.RunFrame(0.1f);
    // The frames so far add up to the whole life of 0.2 seconds; this one goes clearly past it, so
    // rounding of the sum can't decide the result.
    world.RunFrame(0.01f);
    EXPECT_EQ(glow.GetComponent<engine::MeshRenderer>(), nullptr) << "the spent glow is removed";
    // The fade gets one more frame to remove itself after the renderer. The object stays, since it
    // is still asked for its components.
    world.RunFrame(0.01f);
    EXPECT_EQ(glow.GetComponent<client::LightFade>(), nullptr);
}

TEST(LightFade, WithoutAGlowLogsAndGoes) {
    std::vector<std::string> logged;
    // Subscribed before the component exists, so nothing it logs is missed. The callback writes to
    // `logged` by reference, which is why the list is declared first and outlives the
    // subscription.
    auto subscription = engine::Logger::MessageLogged().Subscribe(
        [&](const engine::LogMessage& message) { logged.push_back(message.text); });
    engine::World world;
    engine::Object& bare = world.CreateObject("Bare");
    bare.AddComponent<client::LightFade>();
    world.RunFrame(0);
    world.RunFrame(0.01f);
    EXPECT_EQ(bare.GetComponent<client::LightFade>(), nullptr);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "No light object found on Bare"), logged.end());
}

TEST(CircleFillIndicator, ShowsAFullRingAboveOneAndHidesWithoutARatio) {
    engine::World world;
    engine::Object& ring = world.CreateObject("Ring");
    auto& gauge = ring.AddComponent<client::RingGauge>();
    auto& fill = ring.AddComponent<client::CircleFillIndicator>();
    fill.slider = &gauge;
    // A ratio above one is drawn as a full ring, so 1.5 reads back as 1.
    fill.SetFillRatio(1.5f);
    EXPECT_FLOAT_EQ(gauge.maxValue, 1);
    EXPECT_FLOAT_EQ(gauge.DrawnFraction(), 1);
    // An empty optional hides the object that carries the indicator itself; the next ratio has to
    // show it again at once, with no frame in between.
    fill.SetFillRatio(std::optional<float>{});
    EXPECT_FALSE(ring.ActiveSelf());
    fill.SetFillRatio(std::optional<float>{0.25f});
    EXPECT_TRUE(ring.ActiveSelf());
    EXPECT_FLOAT_EQ(gauge.DrawnFraction(), 0.25f);
    fill.SetColor({1, 0, 0, 1});
    EXPECT_EQ(gauge.fill, glm::vec4(1, 0, 0, 1));
}

} // namespace

TEST(HSV, ColoursItsImageFromHueSaturationAndValueKeepingItsAlpha) {
    const struct {
        float h, s, v;
        glm::vec3 rgb;
    } cases[] = {
        {0, 1, 1, {1, 0, 0}},        {1.0f / 3, 1, 1, {0, 1, 0}},         {2.0f / 3, 1, 1, {0, 0, 1}},
        {1.0f / 6, 1, 1, {1, 1, 0}}, {5.0f / 6, 1, 1, {1, 0, 1}},         {0.5f, 0.5f, 0.5f, {0.25f, 0.5f, 0.5f}},
        {1.25f, 1, 1, {0.5f, 1, 0}}, {0.3f, 0, 0.7f, {0.7f, 0.7f, 0.7f}}, {0, 2, -1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec3 rgb = client::HSV::ToRgb(c.h, c.s, c.v);
        EXPECT_NEAR(glm::length(rgb - c.rgb), 0, 1e-4) << c.h << " " << c.s << " " << c.v;
    }
    engine::World world;
    engine::Object& object = world.CreateObject("Swatch");
    auto& image = object.AddComponent<engine::ImageView>();
    image.colour = {1, 1, 1, 0.4f};
    auto& hsv = object.AddComponent<client::HSV>();
    hsv.H = 2.0f / 3;
    hsv.S = 1;
    hsv.V = 0.5f;
    world.RunFrame(1.0f / 60);
    // Full blue at a value of 0.5 gives (0, 0, 0.5). The fourth number is the alpha set on the
    // image beforehand, which the component must leave alone.
    EXPECT_NEAR(glm::length(image.colour - glm::vec4(0, 0, 0.5f, 0.4f)), 0, 1e-4);
}
