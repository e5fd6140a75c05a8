/*
 * Exercises virtual cameras and the driver that moves a real camera between them, then pose
 * blending and solid mesh building on their own. The rig tests share a world with a hero, one
 * scene camera and its driver; they add virtual cameras, run frames and read the resulting pose
 * and lens. Nothing moves until a frame is run, so each change is followed by enough frames for
 * the driver and damping to act on it.
 */
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The pointers refer to objects and components inside world_, so hero_ must not be used once a
// test has destroyed the hero.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        hero_ = &world_.CreateObject("Hero");
        Object& cameraObject = world_.CreateObject("Camera");
        camera_ = &cameraObject.AddComponent<SceneCamera>();
        driver_ = &cameraObject.AddComponent<CameraDriver>();
        // With a blend of one second and frames of a quarter, Frames(4) completes a blend.
        driver_->blendTime = 1;
    }

    // Makes a virtual camera that both follows and looks at the hero, on an object of its own, so
    // a test can destroy one without touching the others.
    VirtualCamera& Virtual(std::string name, int priority, glm::vec3 offset, float fov) {
        auto& made = world_.CreateObject(std::move(name)).AddComponent<VirtualCamera>();
        made.priority = priority;
        made.follow = hero_;
        made.followOffset = offset;
        made.lookAt = hero_;
        made.fovY = fov;
        return made;
    }
    void Frames(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i) world_.RunFrame(seconds);
    }

    World world_;
    Object* hero_ = nullptr;
    SceneCamera* camera_ = nullptr;
    CameraDriver* driver_ = nullptr;
};

TEST_F(CameraRigTest, AVirtualCameraFollowsLooksAtAndDamps) {
    VirtualCamera& follow = Virtual("Follow", 10, {0, 6, -8}, 40);
    Frames(1);
    EXPECT_EQ(camera_->GetObject().Position(), glm::vec3(0, 6, -8));
    // The offset (0, 6, -8) is 10 long, so the view runs along (0, -0.6, 0.8).
    const glm::vec3 towardsHero = glm::normalize(glm::vec3(0, -6, 8));
    EXPECT_NEAR(glm::dot(camera_->GetObject().Forward(), towardsHero), 1, 1e-4f);
    const auto centre = camera_->WorldToScreen(hero_->Position(), {800, 600});
    if (!centre) FAIL() << "centre is empty";
    EXPECT_NEAR(centre->x, 400, 0.5f);
    EXPECT_NEAR(centre->y, 300, 0.5f);

    // Damping is set after the first placement, so the jump of ten units below is approached over
    // several frames.
    follow.followDamping = 0.5f;
    hero_->SetPosition({10, 0, 0});
    Frames(1);
    const float moved = follow.GetObject().Position().x;
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 10) << "damped";
    // Forty frames are ten seconds, long enough for the rest of the distance to fall below the
    // tolerance.
    Frames(40);
    EXPECT_NEAR(follow.GetObject().Position().x, 10, 1e-3f);
    // Snap puts the camera exactly on its offset without running a frame, hence the exact
    // comparison.
    follow.Snap();
    EXPECT_EQ(follow.GetObject().Position(), glm::vec3(10, 6, -8));

    // The reverse of WorldToScreen: the ray through the middle pixel has to meet the ground plane
    // at the hero.
    const Ray ray = camera_->ScreenToWorldRay({400, 300}, {800, 600});
    const auto ground = ray.IntersectPlane({0, 0, 0}, {0, 1, 0});
    if (!ground) FAIL() << "ground is empty";
    EXPECT_NEAR(glm::distance(*ground, glm::vec3(10, 0, 0)), 0, 1e-3f) << "the middle of the view is the hero";

    world_.Destroy(*hero_);
    Frames(2);
    EXPECT_EQ(follow.GetObject().Position(), glm::vec3(10, 6, -8)) << "stays put once its target is gone";
}

TEST_F(CameraRigTest, TheDriverBlendsToTheHighestPriorityCamera) {
    VirtualCamera& wide = Virtual("Wide", 10, {0, 10, -10}, 50);
    VirtualCamera& close = Virtual("Close", 5, {0, 2, -4}, 30);
    Frames(1);
    EXPECT_EQ(driver_->Live(), &wide);
    EXPECT_FALSE(driver_->IsBlending()) << "the first camera is cut to";
    EXPECT_FLOAT_EQ(camera_->fovY, 50);

    close.priority = 20;
    // The blend starts in the frame that sees the new priority and already advances by its time:
    // 0.5 of 1 s. Halfway, the field of view is (50 + 30) / 2 = 40 and the height (10 + 2) / 2 =
    // 6.
    Frames(1, 0.5f);
    EXPECT_EQ(driver_->Live(), &close);
    EXPECT_TRUE(driver_->IsBlending());
    EXPECT_NEAR(camera_->fovY, 40, 1e-3f) << "half way (eased) after half the blend";
    EXPECT_NEAR(camera_->GetObject().Position().y, 6, 1e-3f);
    Frames(1, 0.5f);
    EXPECT_FALSE(driver_->IsBlending());
    EXPECT_FLOAT_EQ(camera_->fovY, 30);

    // Ties with the live camera at priority 20, so the order of enabling decides.
    VirtualCamera& equal = Virtual("Equal", 20, {0, 3, -3}, 60);
    Frames(4);
    EXPECT_EQ(driver_->Live(), &equal) << "among equals the latest enabled";
    equal.SetEnabled(false);
    close.SetEnabled(false);
    // With both cameras of priority 20 disabled, Wide is the one left, and four frames finish the
    // blend to it.
    Frames(4);
    EXPECT_EQ(driver_->Live(), &wide);
    EXPECT_FLOAT_EQ(camera_->fovY, 50);
    world_.Destroy(wide.GetObject());
    Frames(1);
    EXPECT_EQ(driver_->Live(), nullptr);
}

TEST(CameraPoseTest, BlendsPositionsLensesAndRotations) {
    const CameraPose from{{0, 0, 0}, glm::angleAxis(0.0f, glm::vec3(0, 1, 0)), 30, 4};
    const CameraPose to{{10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 50, 8};
    const CameraPose half = BlendPoses(from, to, 0.5f);
    EXPECT_FLOAT_EQ(half.position.x, 5);
    EXPECT_FLOAT_EQ(half.fovY, 40);
    EXPECT_FLOAT_EQ(half.orthographicHeight, 6);
    EXPECT_NEAR(glm::degrees(glm::angle(half.rotation)), 45, 1e-3f);
    // Without the clamp a factor of 3 would give 30 + 20 * 3 = 90.
    EXPECT_FLOAT_EQ(BlendPoses(from, to, 3).fovY, 50) << "clamped";
}

TEST(SolidsTest, PartsAreMergedWhereTheyArePlaced) {
    const std::vector<SolidPart> parts{
        {.kind = SolidKind::RoundedBox, .size = {2, 2, 2}, .position = {10, 0, 0}},
        {.kind = SolidKind::Sphere, .size = {1, 1, 1}, .position = {0, 5, 0}, .colour = {1, 0, 0, 1}},
    };
    const MeshData mesh = BuildSolids(parts);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Vertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    // Sizes are full extents around the position: the box ends at 10 + 2 / 2 = 11, the sphere at 5
    // + 1 / 2 = 5.5 and, on the left, at -0.5.
    EXPECT_NEAR(high.x, 11, 1e-4f);
    EXPECT_NEAR(high.y, 5.5f, 1e-4f);
    EXPECT_NEAR(low.x, -0.5f, 1e-4f);
}

} // namespace
