/*
 * Exercises camera sweeps, wheel zoom and a few camera helpers in a bare world. The fixture puts a
 * game camera and a sweep camera under one mixer; tests ask the manager for a sweep, run frames,
 * and read back weights, lenses and offsets. A request switches the lens and the offsets at once,
 * while the mixer's weights move as frames run, so the order of requests and RunFrame calls
 * matters. The last test needs no rig and builds its own world.
 */
#include "client/match/cameras/camera_copy.h"
#include "client/match/cameras/camera_look_at.h"
#include "client/match/cameras/camera_manager.h"
#include "client/match/cameras/camera_sweep.h"
#include "client/match/cameras/pinch_zoom.h"
#include "client/match/cameras/post_game_camera.h"
#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/cameras/transposer.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

/// The match's camera rig without a match: a render camera, the mixer with the game and sweep cameras, and the
/// manager.
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object& cameraObject = world_.CreateObject("Main Camera");
        camera_ = &cameraObject.AddComponent<engine::SceneCamera>();
        camera_->projection = engine::Projection::Orthographic;
        // Looks down at 45 degrees along +x. The look-at function needs a direction of unit length
        // that is not parallel to the up vector.
        cameraObject.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(1, -1, 0)), glm::vec3(0, 1, 0)));
        engine::Object& mixing = world_.CreateObject("Match Camera");
        mixing.AddComponent<engine::VirtualCamera>();
        // Made before the sweep camera: the tests read weight 0 as the game camera and weight 1 as
        // the sweep camera.
        game_ = &world_.CreateObject("Game Camera", &mixing).AddComponent<engine::VirtualCamera>();
        game_->orthographicHeight = 13;
        game_->fovY = 3;
        game_->GetObject().AddComponent<client::Transposer>().followOffset = {-19, 18, 0};
        engine::Object& sweepObject = world_.CreateObject("Sweep Camera", &mixing);
        sweep_ = &sweepObject.AddComponent<engine::VirtualCamera>();
        // The sweep camera starts switched off; a request switches it on and a reset switches it
        // off again, which the tests check.
        sweepObject.SetActive(false);
        mixer_ = &mixing.AddComponent<client::RotationalMixingCamera>();
        manager_ = &world_.CreateObject("Match").AddComponent<client::CameraManager>();
        manager_->cameraComponent = camera_;
        manager_->cameraMixer = mixer_;
        target_ = &world_.CreateObject("Hero");
        target_->SetPosition({2, 0, 3});
        // Lets the new components run once, so a test can read settled weights before it runs a
        // frame of its own.
        world_.RunFrame(0.5f);
    }

    // mixer_ points to a non-const mixer even inside this const method, so as_const is needed to
    // call the const GetWeight.
    float Weight(int index) const { return std::as_const(*mixer_).GetWeight(index); }
    // Each request adds a CameraSweep component to the mixer's object, so counting them tells how
    // many sweeps are stacked.
    std::size_t Sweeps() const { return mixer_->GetObject().GetComponents<client::CameraSweep>().size(); }

    // Owns the objects that the pointers below refer to. gtest builds a new fixture for each test,
    // so no sweep is carried over.
    engine::World world_;
    engine::SceneCamera* camera_ = nullptr;
    engine::VirtualCamera* game_ = nullptr;
    engine::VirtualCamera* sweep_ = nullptr;
    client::RotationalMixingCamera* mixer_ = nullptr;
    client::CameraManager* manager_ = nullptr;
    engine::Object* target_ = nullptr;
};

TEST_F(CameraRig, ASweepBlendsLinearlyOverItsZoomTimeThenHoldsAndAResetRestoresPlay) {
    EXPECT_EQ(Weight(0), 1) << "play looks through the game camera alone";
    EXPECT_EQ(Weight(1), 0);
    // The first number is the distance, the second the zoom time and the third the field of view.
    // With 2 seconds of zoom and frames of 0.5, each frame adds a quarter to the sweep camera's
    // weight.
    manager_->SweepToLookAt(*target_, 4, 2, 30, 0.5f, 1);
    EXPECT_EQ(camera_->projection, engine::Projection::Perspective);
    EXPECT_FLOAT_EQ(game_->fovY, 3);
    // In orthographic play the offset is about 26.2 long (19 and 18 on two axes), so the
    // three-degree lens moves the game camera much farther out.
    EXPECT_NEAR(glm::length(game_->followOffset), 209.09f, 1e-2);
    EXPECT_NEAR(glm::dot(glm::normalize(game_->followOffset), camera_->GetObject().Forward()), -1, 1e-5)
        << "the perspective game camera stands back along the view";
    EXPECT_TRUE(sweep_->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(sweep_->fovY, 30);
    // The final camera looks at a focus on the hero.
    const engine::Object* focus = sweep_->follow.Get();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->Name(), "Camera focus point");
    EXPECT_NEAR(glm::distance(focus->Position(), target_->Position()), 0, 1e-5);
    // The weights use the time before each frame's advance: 0, 0.25, ... 1, then hold.
    for (const float expected : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}) {
        // The fifth frame reads 2 of 2 seconds, a weight of 1. The last two would give 1.25 and
        // 1.5 if the blend were not capped.
        world_.RunFrame(0.5f);
        EXPECT_NEAR(Weight(1), expected, 1e-5);
        EXPECT_NEAR(Weight(0), 1 - expected, 1e-5);
    }
    manager_->ResetCamera();
    world_.RunFrame(0.5f);
    EXPECT_EQ(Sweeps(), 0u);
    // Searched by name, because the focus pointer taken above must not be used once the reset has
    // destroyed the object.
    EXPECT_EQ(world_.Find("Camera focus point"), nullptr) << "the focus goes with its sweep";
    EXPECT_EQ(camera_->projection, engine::Projection::Orthographic);
    // Compared without tolerance: play's values have to come back exactly, so that repeated sweeps
    // cannot make them drift.
    EXPECT_EQ(game_->orthographicHeight, 13);
    EXPECT_EQ(game_->followOffset, glm::vec3(-19, 18, 0));
    EXPECT_EQ(game_->fovY, 3);
    EXPECT_EQ(Weight(0), 1);
    EXPECT_EQ(Weight(1), 0);
    EXPECT_FALSE(sweep_->GetObject().ActiveSelf());
}

TEST_F(CameraRig, TheLookSweepStandsInFrontOfTheTargetAndTheOffsetsSweepUsesItsOnlyOffset) {
    // Turns the hero to face +x, away from the default axis, so an offset left in world axes would
    // be told apart from one in the hero's frame.
    target_->SetRotation(glm::quatLookAtLH(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
    manager_->SweepToLookAt(*target_, 4, 1, 30, 0.5f, 1);
    EXPECT_NEAR(glm::distance(sweep_->followOffset, glm::vec3(4, 3, 0)), 0, 1e-4)
        << "four metres along the hero's facing, three up";
    // A list of one offset leaves nothing to choose. Five forward and two up in the hero's frame
    // become (5, 2, 0) in the world, because the hero faces +x.
    manager_->SweepToLookAt(*target_, {glm::vec3(0, 2, 5)}, 1, 30);
    EXPECT_EQ(Sweeps(), 2u) << "requests in a row stack their sweeps";
    const engine::Object* focus = sweep_->follow.Get();
    ASSERT_NE(focus, nullptr);
    // This overload focuses at the player height offset above the target, whereas the distance
    // overload in the test before focuses on the target's own position.
    EXPECT_NEAR(glm::distance(focus->Position(), target_->Position() + manager_->playerHeightOffset), 0, 1e-4);
    EXPECT_NEAR(glm::distance(sweep_->followOffset, glm::vec3(5, 2, 0)), 0, 1e-4)
        << "the offset is held in the hero's frame";
}

TEST_F(CameraRig, NobodyAliveChangesNothingAndAZeroZoomTimeCutsToTheFinalCamera) {
    // The hero here is a bare object and not a living player, so the call finds nobody and must
    // leave lens, offset and sweep count alone.
    manager_->SweepToLookAtLivingPlayers(5, 0.2f, 1, 2, 40);
    EXPECT_EQ(Sweeps(), 0u);
    EXPECT_EQ(camera_->projection, engine::Projection::Orthographic);
    EXPECT_EQ(game_->followOffset, glm::vec3(-19, 18, 0));
    // The weights use the time before the frame's advance, so a zoom time of zero would divide 0
    // by 0 on the first frame. The blend has to count as finished instead.
    manager_->SweepToLookAt(*target_, 4, 0, 30, 0, 0);
    world_.RunFrame(0.5f);
    EXPECT_EQ(Weight(1), 1);
}

TEST_F(CameraRig, TheWheelZoomsOnlyTheOrthographicView) {
    auto& zoom = game_->GetObject().AddComponent<client::PinchZoom>();
    // The zoom component was added after SetUp's frame, so it gets one frame to start before the
    // wheel turns.
    world_.RunFrame(0.1f);
    world_.GetInput().Push(engine::WheelEvent{{0, 1}});
    world_.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(game_->orthographicHeight, 13 - 40 * zoom.orthoZoomSpeed) << "rolling away zooms in";
    manager_->SweepToLookAt(*target_, 4, 2, 30, 0.5f, 1);
    // Taken after the request, because the sweep itself has already changed the offset.
    const glm::vec3 back = game_->followOffset;
    world_.GetInput().Push(engine::WheelEvent{{0, -3}});
    world_.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(game_->orthographicHeight, 13 - 40 * zoom.orthoZoomSpeed) << "a sweep's lens does not zoom";
    EXPECT_EQ(game_->followOffset, back);
}

TEST_F(CameraRig, AZoomTiltsTheOffsetThatTheTransposerHandsToTheCamera) {
    auto& zoom = game_->GetObject().AddComponent<client::PinchZoom>();
    world_.RunFrame(0.1f);
    world_.GetInput().Push(engine::WheelEvent{{0, 1}});
    world_.RunFrame(0.1f);
    const auto* follow = game_->GetObject().GetComponent<client::Transposer>();
    // The test never sets this link; the zoom component finds the transposer on its own object.
    ASSERT_EQ(zoom.transposer.Get(), follow);
    // One wheel step takes 2 off the height, from 13 to 11, and the tilt brings the offset's x
    // from -19 to -15.
    EXPECT_FLOAT_EQ(game_->orthographicHeight, 11);
    EXPECT_FLOAT_EQ(follow->followOffset.x, -15) << "halfway between the lowest and the default dip";
    EXPECT_EQ(game_->followOffset, follow->followOffset) << "the camera follows nothing: world axes";
}

TEST(CameraHelpers, CopyTheLensLookAtTheTargetAndShowThePostGameObjects) {
    engine::World world;
    auto& source = world.CreateObject("Source").AddComponent<engine::SceneCamera>();
    source.projection = engine::Projection::Orthographic;
    source.orthographicHeight = 7;
    source.fovY = 25;
    source.nearPlane = 0.3f;
    source.farPlane = 90;
    engine::Object& looker = world.CreateObject("Copy");
    auto& copy = looker.AddComponent<client::CameraCopy>();
    auto& destination = looker.AddComponent<engine::SceneCamera>();
    copy.sourceCamera = &source;
    copy.dstCamera = &destination;
    engine::Object& target = world.CreateObject("Target");
    target.SetPosition({0, 0, -5});
    looker.AddComponent<client::CameraLookAt>().target = &target;
    engine::Object& hidden = world.CreateObject("Confetti");
    hidden.SetActive(false);
    auto& postGame = world.CreateObject("Post game").AddComponent<client::PostGameCamera>();
    postGame.enablePostGame = {&hidden};
    // One frame is enough for both helpers: the lens values are copied, and the looker at the
    // origin turns toward the target at (0, 0, -5).
    world.RunFrame(0.1f);
    EXPECT_EQ(destination.projection, engine::Projection::Orthographic);
    EXPECT_EQ(destination.orthographicHeight, 7);
    EXPECT_EQ(destination.fovY, 25);
    EXPECT_EQ(destination.nearPlane, 0.3f);
    EXPECT_EQ(destination.farPlane, 90);
    EXPECT_NEAR(glm::distance(looker.Forward(), glm::vec3(0, 0, -1)), 0, 1e-5);
    // Running a frame must not reveal the object; Show does that.
    EXPECT_FALSE(hidden.ActiveSelf());
    ASSERT_EQ(client::PostGameCamera::Instance(), &postGame);
    postGame.Show();
    EXPECT_TRUE(hidden.ActiveSelf());
}

} // namespace
