/*
 * Drives the view of a pending respawn through its whole life and checks the effect's clock at
 * each stage. The simulation supplies the countdown, the engine world supplies the frames, and the
 * view sets the effect's time from both. The stages build on each other and must keep their order:
 * counting down, entity destroyed, view unregistered, object gone.
 */
#include "client/match/views/entity_view_root.h"
#include "client/match/views/spawn_effect.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace {

/// A pending respawn with a countdown of 3 seconds and its view, whose effect runs 2 seconds.
class ImpendingSpawnViews : public sim::effects_testing::Arena {
protected:
    engine::World world_;
    sim::EntityRef spawnRef_;
    engine::Object* object_ = nullptr;
    engine::Handle<engine::Object> watched_; ///< Reads null once the object is gone.
    client::SpawnEffect* effect_ = nullptr;
    client::ImpendingSpawnView* view_ = nullptr;

    void SetUp() override {
        Start();
        // The frame is touched only inside Between, and only the entity's ref is kept afterwards;
        // Countdown looks the entity up again by it.
        Between([&] {
            sim::ImpendingSpawn* spawn = frame->CreateImpendingSpawn();
            spawn->Fields.SecondsUntilSpawn = kit::FP(3);
            spawnRef_ = spawn->_entity._ref;
        });
        object_ = &world_.CreateObject("Pending spawn");
        watched_ = object_;
        object_->AddComponent<client::EntityViewRoot>().EntityRef = spawnRef_;
        effect_ = &object_->AddComponent<client::SpawnEffect>();
        effect_->period = 2;
        view_ = &object_->AddComponent<client::ImpendingSpawnView>();
    }
    void Countdown(int seconds) {
        Between([&] {
            sim::CastTo<sim::ImpendingSpawn>(frame->GetEntity(spawnRef_))->Fields.SecondsUntilSpawn = kit::FP(seconds);
        });
    }
    void Frame(float seconds) {
        Between([&] { world_.RunFrame(seconds); });
    }
};

TEST_P(ImpendingSpawnViews, PeakAsTheHeroSpawnsThenRunOutTheirPeriod) {
    Frame(0.01f);
    ASSERT_TRUE(view_->Initialized());
    // The peak is half the period, 2 / 2 = 1, and the time is the peak less the countdown: 1 - 3 =
    // -2.
    EXPECT_FLOAT_EQ(effect_->Time(), -2) << "a countdown longer than the peak starts before the effect";
    Countdown(0);
    Frame(0.01f);
    EXPECT_FLOAT_EQ(effect_->Time(), 1) << "the peak, as the countdown ends";

    Between([&] { frame->DestroyEntity(spawnRef_); });
    Tick();
    ASSERT_FALSE(Alive(spawnRef_));
    Frame(0.5f);
    EXPECT_FLOAT_EQ(effect_->Time(), 1.5f) << "between the pending spawn and the hero the effect runs on its own clock";

    view_->UnregisterFromViewUpdater();
    // The clock starts again from the peak here: 1 + 0.25, not 1.5 + 0.25. The next 0.8 seconds
    // bring it to 2.05, past the period of 2.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(effect_->Time(), 1.25f) << "the peak plus the time since the hero came";
    Frame(0.8f);
    // The effect and the view go with their object, so from here only the handle may be read, not
    // effect_ or view_.
    EXPECT_EQ(watched_.Get(), nullptr) << "gone once the second half of the period has run";
}

SIM_ARENA_SUITE(ImpendingSpawnViews);

} // namespace
