/*
 * Checks how events raised in a frame reach their subscribers. A run raises events into the
 * frame's chain, and the dispatcher then walks that chain from the newest, with a filter that
 * remembers what earlier runs of the same frame number handed over. The tests cover repeated
 * predicted and verified runs, handler order, failing handlers, pooling, and the data an event
 * keeps after its entity is gone.
 */
#include "platform/kit/events/event_dispatcher.h"
#include "sim/state/frame.h"
#include "sim/state/match_simulation.h"
#include "test_frame.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

struct EventsTest : ::testing::Test {
    testing::TestSession session;
    std::unique_ptr<Frame> frame = session.MakeFrame();
    // Shared by all runs of a test, since recognizing an event from an earlier run depends on its
    // memory.
    kit::EventFilter filter;
    std::vector<std::string> seen;

    /// One run of a frame number: its events are raised, then walked as the kit does after a tick.
    template <class Raise>
    void Run(int number, bool verified, Raise raise) {
        // Releases the events of the previous run, so that the walk sees just the new ones. Number
        // and verified state are set before raising, because some events are raised in verified
        // runs alone.
        frame->Reset();
        frame->Number = number;
        frame->IsVerified = verified;
        raise(frame->Events());
        kit::EventDispatcher::Walk(frame->EventHead(), *frame, filter, nullptr);
        // A verified run settles its frame number, so what the filter remembers up to it can be
        // let go.
        if (verified) filter.ForgetThrough(number);
    }
};

TEST_F(EventsTest, SyncedEventsComeOnlyFromVerifiedRunsAndOthersOnce) {
    auto hits = EventTakeHit::OnRaised.Subscribe(
        [this](const EventTakeHit& e) { seen.emplace_back(e.IsVerified() ? "hit verified" : "hit predicted"); });
    auto rounds =
        EventRoundEnded::OnRaised.Subscribe([this](const EventRoundEnded&) { seen.emplace_back("round ended"); });
    const auto raise = [](bool verified) {
        return [verified](FrameEvents& events) {
            // Two identical hits in one run are handed over as one.
            events.TakeHit(verified, EntityRefCharacter(1, 2));
            events.TakeHit(verified, EntityRefCharacter(1, 2));
            events.RoundEnded();
        };
    };
    Run(10, false, raise(false));
    Run(10, false, raise(false));
    Run(10, true, raise(true));
    // The first run gives one predicted hit and the second repeats it, so it adds nothing. The
    // verified run adds the round's end, raised last and so heard first, and the hit again, now as
    // verified.
    EXPECT_EQ(seen, (std::vector<std::string>{"hit predicted", "round ended", "hit verified"})) << "newest first";
    EXPECT_EQ(filter.RememberedFrames(), 0u);
}

TEST_F(EventsTest, AChainIsHandedOverNewestFirst) {
    testing::InTick(*frame, [this] { frame->CreateResurrectionPoint(); });
    auto plain =
        EventReviveCompleted::OnRaised.Subscribe([this](const EventReviveCompleted&) { seen.emplace_back("revive"); });
    auto withInfo = EventReviveCompletedWithCharacterInfo::OnRaised.Subscribe(
        [this](const EventReviveCompletedWithCharacterInfo&) { seen.emplace_back("revive with info"); });
    Run(3, true, [this](FrameEvents& events) {
        events.ReviveCompleted(true, frame->Entities()->ResurrectionPoint_[0]);
        events.ReviveCompletedWithCharacterInfo(true, frame->Entities()->ResurrectionPoint_[0], {}, {});
    });
    // The plain subscriber is called once: it does not hear the event that carries character info.
    EXPECT_EQ(seen, (std::vector<std::string>{"revive with info", "revive"}));
}

TEST_F(EventsTest, GameEndedHandlersHearEveryModeFirst) {
    auto any = EventGameEnded::OnRaised.Subscribe([this](const EventGameEnded&) { seen.emplace_back("any"); });
    auto deathmatch = EventGameEnded_Deathmatch::OnRaised.Subscribe([this](const EventGameEnded_Deathmatch& e) {
        seen.emplace_back("deathmatch " + std::to_string(e.winner()._index));
    });
    Run(4, true, [](FrameEvents& events) {
        events.GameEnded_Singleplayer(true);
        events.GameEnded_Deathmatch(EntityRefMind(2, 2));
    });
    // Deathmatch was raised last and is walked first; its general handler runs before its own. The
    // singleplayer end then reaches the general handler alone.
    EXPECT_EQ(seen, (std::vector<std::string>{"any", "deathmatch 2", "any"}));
}

TEST_F(EventsTest, AFailingHandlerIsLoggedAndTheWalkGoesOn) {
    auto failing =
        EventRoundStarted::OnRaised.Subscribe([](const EventRoundStarted&) { throw std::runtime_error("view"); });
    auto created = EventCharacterCreated::OnRaised.Subscribe(
        [this](const EventCharacterCreated&) { seen.emplace_back("created"); });
    Run(5, false, [](FrameEvents& events) {
        events.CharacterCreated(EntityRefCharacter(0, 2));
        // Raised last, so its throwing handler runs first, and "created" can be seen only if the
        // walk continues.
        events.RoundStarted();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"created"}));
    EXPECT_EQ(session.errors.size(), 1u);
}

TEST_F(EventsTest, ReleasedEventsGoBackToTheirPool) {
    Run(6, false, [](FrameEvents& events) { events.RoundStarted(); });
    // Taken while the frame still holds the event, so releasing that one event raises the count by
    // exactly one. The pool is static, which is why a difference is compared rather than a fixed
    // number.
    const std::size_t free = kit::EventPool<EventRoundStarted>::FreeCount();
    frame->Reset();
    EXPECT_EQ(kit::EventPool<EventRoundStarted>::FreeCount(), free + 1);
    EXPECT_EQ(frame->EventHead(), nullptr);
}

TEST_F(EventsTest, ADestroyedCharactersEventKeepsItsWholeRecord) {
    std::vector<EntityRefMind> minds;
    std::vector<bool> died;
    auto destroyed = EventCharacterDestroyed::OnRaised.Subscribe([&](const EventCharacterDestroyed& e) {
        minds.push_back(e.Character().Fields.Mind);
        died.push_back(e.Died());
    });
    // Set by hand because this test goes through a tick instead of `Run`.
    frame->IsVerified = true;
    testing::InTick(*frame, [this] {
        Character* c = frame->CreateCharacter();
        c->Fields.Mind = EntityRefMind(4, 6);
        Behavior_Health* health = frame->CreateBehavior_Health();
        health->Fields.remaining = kit::FP(5);
        // Attaches the health entity as a behaviour's state. With 5 health remaining, the event
        // reports that the character did not die.
        c->Fields.Effects[0] = Behavior{{}, true, {}, health->_entity._ref};
        frame->DestroyCharacter(c);
    });
    EXPECT_EQ(frame->Entities()->Character_[0].Fields.Mind, EntityRefMind::None) << "the slot was cleared";
    // Walked after the tick, when the slot is already cleared, so mind 4 must come from the
    // event's own copy of the record.
    kit::EventDispatcher::Walk(frame->EventHead(), *frame, filter, nullptr);
    EXPECT_EQ(minds, (std::vector<EntityRefMind>{EntityRefMind(4, 6)}));
    EXPECT_EQ(died, (std::vector<bool>{false}));
    EXPECT_FALSE(frame->Entities()->Behavior_Health_[0]._entity._active) << "its behaviours went with it";
}

} // namespace
} // namespace sim
