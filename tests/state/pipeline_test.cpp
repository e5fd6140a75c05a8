/*
 * Checks how systems are listed, run, disabled and guarded during a tick. The smaller tests drive
 * a list of logging probes through a hand-written tick loop; the others run MatchSimulation over a
 * test session and look at the frame and the logged errors afterwards. Together they fix the order
 * of hooks and updates, the handling of a system that throws, the refusal of frames older than a
 * verified one, and the cleanup when a session ends.
 */
#include "sim/state/match_simulation.h"
#include "sim/state/systems.h"
#include "test_frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace sim {
namespace {

TEST(Pipeline, ListsTheTwentyOneSystemsInTickOrder) {
    const auto systems = SystemSetup::CreateSystems(nullptr, nullptr);
    const std::vector<std::string> expected = {"GCHandles",
                                               "RunBeforeFrame",
                                               "CollisionHandler::BeforeCollisions",
                                               "PhysicsStep",
                                               "CollisionHandler::AfterCollisions",
                                               "NotSharedBetweenFrames::ClearAllOnEveryFrame",
                                               "IterateRandom",
                                               "Statics",
                                               "VisibilitySystem",
                                               "Minds",
                                               "HealthSystem",
                                               "Characters",
                                               "CollisionHandler",
                                               "GameRulesSystem",
                                               "ResurrectionPoints",
                                               "ActiveObjects",
                                               "EntitySignalEvents",
                                               "DestroyBehaviorComponents",
                                               "BehaviorOnDestroyCallbacks",
                                               "AuxiliaryColliders",
                                               "AnimatorSystem"};
    ASSERT_EQ(systems.size(), expected.size());
    for (std::size_t i = 0; i < systems.size(); ++i) {
        EXPECT_EQ(systems[i]->Name(), expected[i]);
        // The runtime index equals the position in the list, so inserting a system shifts the
        // index of those behind it.
        EXPECT_EQ(systems[i]->RuntimeIndex(), static_cast<int>(i));
    }
}

/// A system that records its calls into a shared log and may throw from `Update`.
class Probe : public SystemBase {
public:
    // The log is held by reference and must outlive the probe.
    Probe(std::vector<std::string>& log, std::string name, bool throws = false)
        : log_(log), name_(std::move(name)), throws_(throws) {}
    void Update() override {
        // The name is logged before the throw, so a failing probe still shows up in the log.
        log_.push_back(name_);
        if (throws_) throw std::runtime_error(name_ + " broke");
    }
    void BeforeFrame() override { log_.push_back(name_ + ".before"); }
    void OnDisabled() override { log_.push_back(name_ + ".disabled"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool throws_;
};
// Calls such as SystemDisable<Second>() pick a system by its type, so the probes need distinct
// classes even though they behave alike.
class First final : public Probe {
    using Probe::Probe;
};
class Second final : public Probe {
    using Probe::Probe;
};
class Third final : public Probe {
    using Probe::Probe;
};

/// A session over a list of probes, driven like the kit's session.
struct ProbeSession {
    // The log and the error list are declared first because the probes and the sink below write
    // into them. Members are destroyed in reverse order, so both lists are still there while the
    // frame, the systems and the sink go away.
    std::vector<std::string> log;
    std::vector<std::string> errors;
    kit::ScopedLogSink sink{[this](kit::LogLevel level, std::string_view line) {
        // Lines below error level are dropped, so tests can count errors exactly.
        if (level == kit::LogLevel::Error) errors.emplace_back(line);
    }};
    std::shared_ptr<SystemList> systems = std::make_shared<SystemList>();
    std::unique_ptr<Frame> frame;

    explicit ProbeSession(bool secondThrows) {
        // RunBeforeFrame stands in front so that the BeforeFrame hooks are called ahead of the
        // first probe's Update.
        systems->push_back(std::make_unique<RunBeforeFrame>());
        systems->push_back(std::make_unique<First>(log, "first"));
        systems->push_back(std::make_unique<Second>(log, "second", secondThrows));
        systems->push_back(std::make_unique<Third>(log, "third"));
        // Gives each system its list position as index before the frame is built over the list,
        // matching what CreateSystems delivers.
        for (std::size_t i = 0; i < systems->size(); ++i) (*systems)[i]->SetRuntimeIndex(static_cast<int>(i));
        frame = std::make_unique<Frame>(systems, kit::SessionConfig{}, std::make_shared<RuntimeConfig>(), nullptr,
                                        kit::FP::One, 60);
    }
    // Runs one tick: prepare, update the enabled systems in list order, clean up. An exception
    // ends only the system that threw it; its text joins the errors and the loop goes on.
    void Tick() {
        frame->PreSimulatePrepare();
        for (const auto& system : *systems) {
            // Asked when the system's turn comes, so a system disabled earlier in the same tick is
            // skipped.
            if (!frame->SystemIsEnabled(system.get())) continue;
            try {
                system->Update();
            } catch (const std::exception& error) {
                errors.emplace_back(error.what());
            }
        }
        frame->PostSimulateCleanup();
    }
};

TEST(Pipeline, BeforeFrameHooksRunForEnabledSystemsInListOrder) {
    ProbeSession session(false);
    session.frame->SystemDisable<Second>();
    session.frame->SystemDisable<Second>();
    // Drops the "second.disabled" entry, leaving just what the tick itself logs.
    session.log.clear();
    session.Tick();
    EXPECT_EQ(session.log, (std::vector<std::string>{"first.before", "third.before", "first", "third"}));
    EXPECT_FALSE(session.frame->SystemIsEnabled<Second>());
    EXPECT_TRUE(session.frame->SystemIsEnabled<Third>());
}

TEST(Pipeline, DisablingTwiceCallsOnDisabledOnce) {
    ProbeSession session(false);
    session.frame->SystemDisable<Third>();
    session.frame->SystemDisable<Third>();
    EXPECT_EQ(session.log, (std::vector<std::string>{"third.disabled"}));
}

TEST(Pipeline, FindingAMissingSystemLogsAndAnswersNothing) {
    ProbeSession session(false);
    // A failed lookup gives a null system with position -1, so callers have to test the result
    // before they use it.
    const auto [system, position] = session.frame->FindSystem<GameRulesSystem>();
    EXPECT_EQ(system, nullptr);
    EXPECT_EQ(position, -1);
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_NE(session.errors[0].find("did you forget to add it to SystemSetup.CreateSystems ?"), std::string::npos);
    // Asking about a missing system, or disabling it, must not throw either. The errors were
    // counted before these calls, so it is left open whether they log again.
    EXPECT_FALSE(session.frame->SystemIsEnabled<GameRulesSystem>());
    session.frame->SystemDisable<GameRulesSystem>();
}

TEST(Pipeline, AThrowingSystemIsLoggedAndTheTickGoesOn) {
    testing::TestSession session;
    std::vector<std::string> log;
    // Destroys the character during the tick. The slot is expected to be freed at the end of the
    // tick, which makes it a sign that the tick got that far.
    struct Destroyer final : SystemBase {
        void Update() override { Frame::Current->DestroyCharacter(&Frame::Current->Entities()->Character_[0]); }
    };
    struct Thrower final : SystemBase {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Positions 7 to 9 are replaced and the rest of the real list stays, including RunBeforeFrame
    // at the front and the systems at the end. The destroyer has to come before the thrower, and
    // the probe after it.
    auto systems = SystemSetup::CreateSystems(nullptr, nullptr);
    systems[7] = std::make_unique<Destroyer>();
    systems[8] = std::make_unique<Thrower>();
    systems[9] = std::make_unique<First>(log, "after");
    MatchSimulation simulation(session.session, session.config, nullptr, std::move(systems));
    auto base = simulation.CreateFrame();
    auto& frame = dynamic_cast<Frame&>(*base);
    // Gives the destroyer a character to destroy; without one the check on slot 0 would pass for
    // no reason.
    testing::InTick(frame, [&] { frame.CreateCharacter(); });

    simulation.SimulateTick(frame);
    EXPECT_FALSE(frame.Entities()->Character_[0]._entity._active) << "the end-of-tick destroys still ran";
    // The first entry shows that the replacement at position 9 took part in the BeforeFrame hooks,
    // the second that it was updated after position 8 had thrown.
    EXPECT_EQ(log, (std::vector<std::string>{"after.before", "after"}));
    ASSERT_EQ(session.errors.size(), 1u);
    // Only the end of the line is compared, which leaves open what stands in front of the class
    // name.
    EXPECT_TRUE(session.errors[0].ends_with("Thrower.Update failed: boom")) << session.errors[0];
}

/// The game's simulation over a test session, and its first frame, initialised.
struct FirstFrame {
    // The order of the members matters: the simulation is built from the session, the base frame
    // comes from the simulation, and the last member is a reference into that frame.
    testing::TestSession session;
    MatchSimulation simulation{session.session, session.config, nullptr};
    std::unique_ptr<kit::FrameBase> base = simulation.CreateFrame();
    Frame& frame = dynamic_cast<Frame&>(*base);

    FirstFrame() { simulation.InitializeFrame(frame); }
};

TEST(Pipeline, TheSimulationRunsEveryTickWithItsOwnGuards) {
    FirstFrame run;
    // The names bind to the members in declaration order, so a member added to FirstFrame has to
    // be added here too.
    auto& [session, simulation, base, frame] = run;
    const std::uint64_t seeded = frame.Global()->Rand.xx;
    EXPECT_NE(seeded, 0u);
    // Byte 59 is pressed flag 3, given a value other than 0 or 1, and byte 1 is padding. Both are
    // written raw to see that the tick normalises them.
    frame.Inputs[1].Bytes[59] = 7;
    frame.Inputs[1].Bytes[1] = 9;
    simulation.SimulateTick(frame);
    const std::uint64_t stepped = frame.Global()->Rand.xx;
    EXPECT_NE(stepped, seeded) << "stepped once";
    EXPECT_TRUE(frame.GetPlayerInput(1)->Data.isPressed[3]);
    const auto raw = frame.GetPlayerInput(1)->ToBytes();
    EXPECT_EQ(raw[59], 1) << "booleans are kept to 0 and 1";
    EXPECT_EQ(raw[1], 0) << "padding stays zero";
    EXPECT_TRUE(session.errors.empty());
}

TEST(Pipeline, AFrameOlderThanTheLastVerifiedOneIsRefused) {
    FirstFrame run;
    auto& [session, simulation, base, frame] = run;
    const auto tick = [&](std::int32_t number, bool verified) {
        frame.Number = number;
        frame.IsVerified = verified;
        simulation.SimulateTick(frame);
    };
    tick(1, false);
    tick(2, false);
    tick(1, false);
    EXPECT_TRUE(session.errors.empty()) << "predicted frames may be simulated again";
    // Tick 2 is now verified and becomes the limit: 3 is newer and passes, while 1, accepted a
    // moment ago, is refused.
    tick(2, true);
    tick(3, false);
    EXPECT_TRUE(session.errors.empty());
    tick(1, false);
    // The refusal reaches the test as a logged error; SimulateTick itself does not throw.
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_TRUE(session.errors[0].ends_with("We have rolled back to before a verified frame")) << session.errors[0];
}

TEST(Pipeline, NothingOfAFinishedSessionIsLeftForTheNext) {
    // Taken as a baseline, since values registered elsewhere in the process may already count.
    const std::size_t janitors = NotSharedBetweenFrames::JanitorCount();
    {
        testing::TestSession session;
        MatchSimulation simulation(session.session, session.config, nullptr);
        auto frame = simulation.CreateFrame();
        simulation.InitializeFrame(*frame);
        simulation.SimulateTick(*frame);
        kit::EventFilter events;
        simulation.AfterTick(*frame, events);
        // After a tick the frame stays current. It is the teardown at the end of this block that
        // has to reset the pointer, or it would dangle.
        EXPECT_EQ(Frame::Current, frame.get());
    }
    EXPECT_EQ(Frame::Current, nullptr) << "no frame of the last match stays current";
    EXPECT_EQ(NotSharedBetweenFrames::JanitorCount(), janitors) << "its systems' scratch values are gone";
}

} // namespace
} // namespace sim
