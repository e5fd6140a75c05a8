/*
 * Follows a hero's tracker through marking an object, pulling the hero to it and ending. SetUp
 * fills the templates, EndTrackerAt schedules the end ahead of the start, and the start callback
 * stores the references that the scheduled step and the checks use. One test tracks an object,
 * which dies with the tracker, the other a second hero, who must survive it.
 */
#include "fixtures/arena.h"
#include "sim/behaviours/tracking.h"

namespace sim {
namespace {

using kit::FP;
using testing::ArenaTest;

struct TrackingTest : ArenaTest {
    std::shared_ptr<Caster> caster = arena.Add(std::make_shared<Caster>("caster"));
    std::shared_ptr<TrackerResource> tracker = arena.Add(std::make_shared<TrackerResource>("tracker"));
    std::shared_ptr<Tracked> marker = arena.Add(std::make_shared<Tracked>("marker"));
    std::shared_ptr<Track> track = arena.Add(std::make_shared<Track>("track"));
    std::shared_ptr<TrackerRecall> recall = arena.Add(std::make_shared<TrackerRecall>("recall"));
    EntityRef hero, mark;

    void SetUp() override {
        tracker->maxTrackTimeInSeconds = FP(10);
        tracker->applyToTrackedEntity = {"marker"};
        // Two frames are far fewer than the 30 ticks after which the marker is still expected, so
        // the tracker has to keep renewing it.
        marker->duration = {FP(2), Duration_Units::Frames};
        track->when = Track::When::OnInitialize;
        recall->duration = {FP(10), Duration_Units::Seconds};
        // From 6 units away the hero covers 5 at this speed, in a quarter of a second, and the
        // last unit is closed by the snap.
        recall->speed = FP(20);
        recall->snapDist = FP(1);
    }
    /// Ends the hero's tracker in tick `tick`.
    void EndTrackerAt(int tick) {
        // The hero's reference is read when the tick comes, not when this is called, so calling it
        // before the start is fine.
        arena.At(tick, [this](Frame& f) { Entity::GetComponent<TrackerResource>(f.GetEntity(hero))->Destroy(false); });
    }
};

TEST_P(TrackingTest, AHeroRecallsToTheObjectItMarkedAndEndingTheTrackerEndsTheObject) {
    EndTrackerAt(40);
    arena.Start([this](Frame& f) {
        Character* h = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(0), FP(0)});
        Entity::AddComponent(&h->_entity, tracker.get());
        ActiveObject* o = testing::MakeObject(f, {FP(6), FP(0)}, {});
        testing::Attach(&o->_entity, caster.get(), testing::RecordOf(h));
        testing::Attach(&o->_entity, track.get(), testing::RecordOf(h));
        Entity::AddComponent(&h->_entity, recall.get());
        hero = h->_entity.EntityRef();
        mark = o->_entity.EntityRef();
    });
    arena.Step(30);
    Frame& f = arena.Verified();
    EXPECT_EQ(Entity::GetTransform2D(f.GetEntity(hero))->Position, (kit::FPVector2{FP(6), FP(0)})) << "snapped on";
    EXPECT_NE(Entity::GetComponent<Tracked>(f.GetEntity(mark)), nullptr) << "the marker is kept on the mark";
    // Brings the total to 41 ticks, just past the end scheduled for tick 40.
    arena.Step(11);
    EXPECT_EQ(arena.Verified().GetEntity(mark), nullptr);
}

TEST_P(TrackingTest, EndingATrackerLetsGoOfATrackedHeroWithoutDestroyingIt) {
    EndTrackerAt(5);
    EntityRef other;
    arena.Start([&](Frame& f) {
        Character* h = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(0), FP(0)});
        Character* o = testing::MakeCharacter(f, testing::MakeMind(f, 1), {FP(6), FP(0)});
        Behavior* slot = Entity::AddComponent(&h->_entity, tracker.get());
        // Tracks the other hero directly, without an object carrying a track behaviour.
        TrackerResource::Track(CastTo<Behavior_TrackerResource>(f.GetEntity(slot->state)),
                               Object::Dynamic(o->_entity.EntityRef()));
        hero = h->_entity.EntityRef();
        other = o->_entity.EntityRef();
    });
    arena.Step(8);
    EXPECT_NE(arena.Verified().GetEntity(other), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arena, TrackingTest, ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
