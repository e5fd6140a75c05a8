/*
 * Drives an entity view updater by hand over a verified, a predicted and a previous frame, and
 * checks when views appear, vanish or are replaced and where they are drawn. Tests spawn entities
 * into chosen frames, call Pass and look the views up by entity reference. sim::Frame::Current is
 * a shared global, so it is pointed at a frame before entities in it are created, changed or
 * destroyed. Equal frames give out equal references when entities are created in the same order,
 * and that is how one entity is made to exist in several frames.
 */
#include "client/match/views/entity_view_asset.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/world.h"
#include "sim/behaviours/bomb.h"
#include "sim/state/frame.h"
#include "sim/state/match_simulation.h"

#include <gtest/gtest.h>

namespace match_test {
namespace {

using client::EntityViewCreateBehaviour;

/// Three frames as a session publishes them, and an updater over them, with one view asset of each kind.
class ViewFrames : public ::testing::Test {
protected:
    void SetUp() override {
        registry_.Activate();
        predictedView_ = Register("views/predicted", EntityViewCreateBehaviour::NonVerified);
        verifiedView_ = Register("views/verified", EntityViewCreateBehaviour::Verified);
        otherView_ = Register("views/other", EntityViewCreateBehaviour::NonVerified);
        updater_ = &world_.CreateObject("Views").AddComponent<client::EntityViewUpdater>();
    }
    // The global may still point into a frame owned by this fixture, so it is cleared before the
    // frames are destroyed.
    void TearDown() override { sim::Frame::Current = nullptr; }

    std::int32_t Register(const std::string& guid, EntityViewCreateBehaviour behaviour) {
        // The factory captures guid by value, because it runs when a view is made, long after this
        // call's argument may be gone.
        return registry_.Add(std::make_shared<client::EntityViewAsset>(
            guid, [guid](engine::World& w) -> engine::Object& { return w.CreateObject(guid); }, behaviour));
    }
    /// A new object with a view at (x, y) in `frame`.
    static sim::EntityRef Spawn(sim::Frame& frame, std::int32_t view, double x = 0, double y = 0) {
        sim::Frame::Current = &frame;
        sim::ActiveObject* object = frame.CreateActiveObject();
        object->View._view = view;
        object->Transform2D.Position = {kit::FP::FromDouble(x), kit::FP::FromDouble(y)};
        // Hands back the reference and not the pointer: the same entity lives at another address
        // in each frame, while its reference fits them all.
        return object->_entity._ref;
    }
    static void Move(sim::Frame& frame, sim::EntityRef ref, double x) {
        sim::Frame::Current = &frame;
        // The cast checks nothing, so ref must name a living ActiveObject of this frame, as the
        // ones from Spawn do.
        reinterpret_cast<sim::ActiveObject*>(frame.GetEntity(ref))->Transform2D.Position.X = kit::FP::FromDouble(x);
    }
    /// The verified frame is the predicted one's past: copy it into the predicted and previous frames.
    void Predict() {
        // Overwrites both frames completely, so anything spawned in the predicted frame alone
        // disappears. The tests use this to play a rollback.
        predicted_.CopyFrom(verified_);
        previous_.CopyFrom(verified_);
    }
    // A factor of 1 places views at the predicted pose, and smaller ones lie nearer to the
    // previous frame. The world then runs with zero time, so elapsed time moves views through the
    // updater's frameTime alone.
    void Pass(float frameTime = 1.0f / 60, double factor = 1) {
        updater_->UpdateViews({&verified_, &predicted_, &previous_, factor}, frameTime);
        world_.RunFrame(0);
    }
    engine::Object* View(sim::EntityRef ref) const { return updater_->GetViewObject(ref); }

    kit::AssetRegistry registry_;
    engine::World world_;
    client::EntityViewUpdater* updater_ = nullptr;
    // Members are built in this order: the simulation needs the config, the frames come from the
    // simulation, and the references below bind to the frames.
    std::shared_ptr<sim::RuntimeConfig> config_ = std::make_shared<sim::RuntimeConfig>();
    sim::MatchSimulation simulation_{kit::SessionConfig{}, config_, nullptr};
    std::unique_ptr<kit::FrameBase> frames_[3] = {simulation_.CreateFrame(), simulation_.CreateFrame(),
                                                  simulation_.CreateFrame()};
    sim::Frame& verified_ = static_cast<sim::Frame&>(*frames_[0]);
    sim::Frame& predicted_ = static_cast<sim::Frame&>(*frames_[1]);
    sim::Frame& previous_ = static_cast<sim::Frame&>(*frames_[2]);
    std::int32_t predictedView_ = 0, verifiedView_ = 0, otherView_ = 0;
};

TEST_F(ViewFrames, PredictedViewsShowAtOnceAndVerifiedViewsWaitForTheVerifiedFrame) {
    Predict();
    const sim::EntityRef shot = Spawn(predicted_, predictedView_);
    const sim::EntityRef pickup = Spawn(predicted_, verifiedView_, 1);
    Pass();
    EXPECT_NE(View(shot), nullptr) << "a predicted view shows in the frame its entity is predicted";
    EXPECT_EQ(View(pickup), nullptr) << "a verified view never shows what a rollback could undo";

    // Repeats the two predicted spawns in the same order, so the verified frame gives out the same
    // references as shot and pickup. Swapping these lines would pair the views with the wrong
    // entities.
    Spawn(verified_, predictedView_);
    Spawn(verified_, verifiedView_, 1);
    engine::Object* before = View(shot);
    Pass();
    EXPECT_EQ(View(shot), before) << "nothing changes once the verified frame agrees";
    EXPECT_NE(View(pickup), nullptr);
}

TEST_F(ViewFrames, ARollbackRemovesThePredictedViewButAVerifiedViewOutlivesItsPrediction) {
    // Spawned before Predict, so this entity is in all three frames, whereas the guess below
    // exists in the predicted one alone.
    const sim::EntityRef kept = Spawn(verified_, verifiedView_);
    Predict();
    const sim::EntityRef guess = Spawn(predicted_, predictedView_, 3);
    Pass();
    ASSERT_NE(View(guess), nullptr);
    ASSERT_NE(View(kept), nullptr);

    Predict(); // the prediction was wrong: re-simulated from the verified frame, the shot never happened
    sim::Frame::Current = &predicted_;
    predicted_.DestroyEntity(kept);
    predicted_.PostSimulateCleanup();
    Pass();
    EXPECT_EQ(View(guess), nullptr) << "gone in the next pass";
    EXPECT_NE(View(kept), nullptr) << "destroyed in the predicted frame only: the view stays";

    sim::Frame::Current = &verified_;
    verified_.DestroyEntity(kept);
    verified_.PostSimulateCleanup();
    Pass();
    EXPECT_EQ(View(kept), nullptr);
}

TEST_F(ViewFrames, AChangedViewAssetReplacesTheObjectAtTheEntitysPose) {
    Predict();
    const sim::EntityRef ref = Spawn(predicted_, predictedView_, 4, 2);
    Pass();
    engine::Object* first = View(ref);
    sim::Frame::Current = &predicted_;
    // The entity and its reference stay the same; just the view id changes, which the updater has
    // to notice on its next pass.
    reinterpret_cast<sim::ActiveObject*>(predicted_.GetEntity(ref))->View._view = otherView_;
    Pass();
    engine::Object* second = View(ref);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Name(), "views/other");
    EXPECT_EQ(second->Position(), glm::vec3(4, 0, 2)) << "plane (x, y) on the ground at (x, 0, y)";
}

TEST_F(ViewFrames, AViewDestroyedBySomeoneElseIsNotMadeAgainWhileItsEntityLives) {
    Predict();
    const sim::EntityRef ref = Spawn(predicted_, predictedView_);
    Pass();
    ASSERT_NE(View(ref), nullptr);
    // Destroys the object behind the updater's back. Its entry for the entity stays, so View gives
    // null while Count is still 1; without that entry the next pass would make a second object.
    world_.Destroy(*View(ref));
    Pass();
    EXPECT_EQ(View(ref), nullptr) << "the entity keeps its (gone) view rather than getting a second one";
    EXPECT_EQ(updater_->Count(), 1u);

    // The verified frame never held the entity, so copying it over the prediction removes the
    // entity as well.
    Predict();
    Pass();
    EXPECT_EQ(updater_->Count(), 0u) << "forgotten once its entity is gone";
}

TEST_F(ViewFrames, SmoothingClosesTheGapByFrameTimeOverTheSmoothingTime) {
    Predict();
    const sim::EntityRef ref = Spawn(predicted_, predictedView_, 0);
    // Gets the same reference as the predicted spawn, so the updater sees one entity in both
    // frames.
    Spawn(previous_, predictedView_, 0);
    Pass();
    // The part of the gap closed is the frame time over a smoothing time of 0.1, capped at 1: 0.05
    // closes half of 10, and 0.2 closes all of it rather than overshooting to 20.
    for (auto [frameTime, expected] : {std::pair{0.05f, 5.0f}, {0.2f, 10.0f}}) {
        View(ref)->SetPosition(glm::vec3(0));
        // Both frames move to 10, so blending between them adds nothing and the remaining distance
        // is due to smoothing.
        Move(predicted_, ref, 10);
        Move(previous_, ref, 10);
        Pass(frameTime);
        EXPECT_NEAR(View(ref)->Position().x, expected, 1e-4) << frameTime;
    }
    View(ref)->SetPosition(glm::vec3(0));
    updater_->SetTeleportOnce();
    Pass(0.01f);
    EXPECT_NEAR(View(ref)->Position().x, 10, 1e-4) << "a teleport places exactly for one pass";
    View(ref)->SetPosition(glm::vec3(0));
    // Smoothing is back: 0.01 over 0.1 closes a tenth of the gap of 10.
    Pass(0.01f);
    EXPECT_NEAR(View(ref)->Position().x, 1, 1e-4) << "and then smooths again";
}

TEST_F(ViewFrames, PositionsBlendBetweenThePreviousAndTheCurrentPredictedFrame) {
    Predict();
    const sim::EntityRef moving = Spawn(predicted_, predictedView_, 10);
    Spawn(previous_, predictedView_, 6);
    // Turns smoothing off, so that the position shows the blend between the frames alone: 6 + 0.25
    // * (10 - 6) = 7.
    updater_->Interpolation = client::InterpolationBehaviour::TeleportAlways;
    Pass(1.0f / 60, 0.25);
    EXPECT_NEAR(View(moving)->Position().x, 7, 1e-4);
    // Absent from the previous frame, so there is nothing to blend from. Blending from the origin
    // would draw it at 0.75.
    const sim::EntityRef fresh = Spawn(predicted_, predictedView_, 3);
    Pass(1.0f / 60, 0.25);
    EXPECT_NEAR(View(fresh)->Position().x, 3, 1e-4) << "new in the current frame: its current position";
}

TEST_F(ViewFrames, AHerosEffectIsDrawnWhereTheHeroIsDrawnHoweverEachViewSmooths) {
    auto mark = std::make_shared<sim::CarryingBomb>("effects/mark");
    // The effect names its view by guid, which must match one registered in SetUp.
    mark->autoGeneratedByClient.viewName = "views/other";
    registry_.Add(mark);
    sim::Frame::Current = &verified_;
    sim::Character* hero = verified_.CreateCharacter();
    hero->View._view = predictedView_;
    sim::Behavior* slot = sim::Entity::AddComponent(&hero->_entity, mark.get());
    ASSERT_NE(slot, nullptr);
    // The effect's state is an entity of its own with its own view. Hero and effect are created
    // before Predict, so both references are valid in all three frames.
    const sim::EntityRef heroRef = hero->_entity._ref, effect = slot->state;
    Predict();
    Pass();
    ASSERT_NE(View(heroRef), nullptr);
    ASSERT_NE(View(effect), nullptr);
    // As the content's views are: the hero smooths its position, a mark placed from its state does not.
    View(heroRef)->GetComponent<client::EntityViewRoot>()->InterpolatePositionSpeed = 0.1f;
    View(effect)->GetComponent<client::EntityViewRoot>()->InterpolatePositionSpeed = 0;
    View(heroRef)->GetComponent<client::EntityViewRoot>()->InterpolateRotationSpeed = 0.1f;
    View(effect)->GetComponent<client::EntityViewRoot>()->InterpolateRotationSpeed = 0;
    // A dash: half a unit and a quarter turn a tick; the simulation keeps the effect's state at the hero's pose.
    for (int tick = 1; tick <= 12; ++tick) {
        for (sim::Frame* frame : {&previous_, &predicted_}) {
            sim::Frame::Current = frame;
            // The previous frame holds the pose one tick behind the predicted one; on tick 12 they
            // stand at 5.5 and 6.
            const int at = frame == &previous_ ? tick - 1 : tick;
            kit::Transform2D pose;
            pose.Position = {kit::FP::FromDouble(0.5 * at), kit::FP::Zero};
            pose.Rotation = kit::FP::FromDouble(0.25 * at);
            sim::CastTo<sim::Character>(frame->GetEntity(heroRef))->Transform2D = pose;
            *sim::Entity::GetTransform2D(frame->GetEntity(effect)) = pose;
        }
        Pass(1.0f / 30, 0.5);
        // Compared exactly, because the effect has to take the pose the hero is drawn at. Placed
        // from its own state, without smoothing, it would run ahead of the lagging hero.
        EXPECT_EQ(View(effect)->Position().x, View(heroRef)->Position().x) << "tick " << tick;
        EXPECT_TRUE(View(effect)->Rotation() == View(heroRef)->Rotation()) << "tick " << tick;
    }
    // On the last tick the blend of 5.5 and 6 at factor 0.5 is 5.75. A view below that proves that
    // smoothing was at work, so the equal positions above were not trivial.
    EXPECT_LT(View(heroRef)->Position().x, 5.75f) << "the hero's view lagged its pose, as smoothing does";
}

} // namespace
} // namespace match_test
