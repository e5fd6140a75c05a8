/*
 * Checks when coroutine tasks start, resume, finish, fail and get cancelled. A Worker's coroutines
 * and the tests' lambdas wait on frames, delays, conditions or other tasks, and RunFrame moves
 * them on, both by its task step and by the time it is given. A TaskSource differs: completing it
 * on its own thread resumes the awaiter at once. Outcomes are read from the steps a Worker notes,
 * from counters and flags, and from the Task itself.
 */
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/tasks/task_source.h"
#include "tests/engine/recorder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine;
using engine::testing::LogCapture;

namespace {

/// A component whose coroutines note each step they reach.
class Worker : public Component {
public:
    std::vector<std::string> steps;

    // A count of n needs n later frames; 0 would finish inside the call, since a task runs at once
    // up to its first wait.
    Task<int> CountFrames(int frames) {
        steps.emplace_back("begin");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        steps.emplace_back("end");
        co_return frames;
    }
    Task<> WaitSeconds(double seconds) {
        co_await Delay(seconds);
        steps.emplace_back("waited");
    }
    // Takes the task by value, so the waiting coroutine keeps its own hold on it, and turns either
    // outcome into a step the test can compare.
    Task<> Await(Task<int> other) {
        try {
            steps.push_back("got " + std::to_string(co_await other));
        } catch (const std::exception& error) {
            steps.push_back(std::string("error ") + error.what());
        }
    }
    void Ping() { steps.emplace_back("ping"); }
    // Makes Ping known to Boost.Describe, so that it can be called by name.
    BOOST_DESCRIBE_CLASS(Worker, (), (Ping), (), ())
};

// Sits among a coroutine's locals and reports when they are destroyed.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Task<int> Fail() {
    // Waiting first lets the caller receive a pending task; the error comes a frame later.
    co_await NextFrame();
    throw std::runtime_error("no luck");
}

} // namespace

TEST(Tasks, StartAtOnceAndResumeAtTheTaskStepOfLaterFrames) {
    World world;
    auto& worker = world.CreateObject("W").AddComponent<Worker>();
    Task<int> task = worker.CountFrames(2);
    EXPECT_EQ(worker.steps, std::vector<std::string>{"begin"});
    EXPECT_FALSE(task.Done());
    // Asking for an unfinished result throws rather than waits.
    EXPECT_THROW(task.Result(), std::logic_error);
    world.RunFrame(0.1f);
    EXPECT_FALSE(task.Done());
    world.RunFrame(0.1f);
    ASSERT_TRUE(task.Done());
    EXPECT_EQ(task.Result(), 2);

    Task<> delay = worker.WaitSeconds(0.25);
    world.Clock().timeScale = 0.5f;
    for (int frame = 0; frame < 4; ++frame) world.RunFrame(0.1f);
    EXPECT_FALSE(delay.Done()) << "scaled time has reached only 0.2 s";
    // The fifth frame adds another 0.1 * 0.5 = 0.05 s and reaches the 0.25 s asked for.
    world.RunFrame(0.1f);
    EXPECT_TRUE(delay.Done());
}

TEST(Tasks, EveryAwaiterGetsTheValueOrTheError) {
    World world;
    auto& worker = world.CreateObject("W").AddComponent<Worker>();
    Task<int> shared = worker.CountFrames(1);
    Task<> first = worker.Await(shared);
    Task<> second = worker.Await(shared);
    Task<> failing = worker.Await(Fail());
    world.RunFrame(0.1f);
    EXPECT_TRUE(first.Done() && second.Done() && failing.Done());
    // Begin and end appear once: two awaiters share one run of the coroutine.
    EXPECT_EQ(worker.steps, (std::vector<std::string>{"begin", "end", "got 1", "got 1", "error no luck"}));
    Task<int> failed = Fail();
    world.RunFrame(0.1f);
    EXPECT_TRUE(failed.Failed());
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

TEST(Tasks, EndWithTheirOwnerAndAreNeverResumedAfter) {
    World world;
    Object& object = world.CreateObject("W");
    auto& worker = object.AddComponent<Worker>();
    bool localsDestroyed = false;
    bool resumed = false;
    // The unnamed Worker parameter is the lambda's only tie to the component, and through it the
    // task ends with its owner. The captures live in the lambda object, which has to outlast the
    // coroutine.
    auto longTask = [&](Worker&) -> Task<int> {
        Guard guard{&localsDestroyed};
        co_await NextFrame();
        resumed = true;
        co_return 1;
    };
    Task<int> owned = longTask(worker);
    auto& watcher = world.CreateObject("Watcher").AddComponent<Worker>();
    Task<> watching = watcher.Await(owned);
    world.Destroy(object);
    EXPECT_FALSE(localsDestroyed) << "destruction waits for the end of a frame";
    world.RunFrame(0.1f);
    EXPECT_TRUE(localsDestroyed);
    EXPECT_TRUE(owned.Cancelled());
    EXPECT_FALSE(resumed) << "never resumed once its owner was destroyed";
    world.RunFrame(0.1f);
    // An awaiter of a cancelled task is not left hanging; the cancellation reaches it as an
    // exception.
    EXPECT_EQ(watcher.steps, std::vector<std::string>{"error The task's owner is gone"});
}

TEST(Tasks, AnOwnerDestroyedMidFrameStopsItsTasksBeforeTheirNextStep) {
    World world;
    world.Clock().fixedDeltaTime = 0;
    Object& object = world.CreateObject("W");
    auto& worker = object.AddComponent<Worker>();
    struct Killer : Component {
        Object* victim;
        explicit Killer(Object* v) : victim(v) {}
        void Update() override { GetWorld().Destroy(*victim); }
    };
    Task<int> task = worker.CountFrames(1);
    world.CreateObject("K").AddComponent<Killer>(&object);
    // The killer's update comes before this frame's task step, in which CountFrames(1) would
    // otherwise have finished.
    world.RunFrame(0.1f);
    EXPECT_TRUE(task.Cancelled());
}

TEST(Tasks, WaitUntilAndWhenAll) {
    World world;
    int polls = 0;
    bool ready = false;
    Task<> immediate = WaitUntil([&] { return true; });
    // A condition that already holds completes the task without any frame.
    EXPECT_TRUE(immediate.Done());
    Task<> later = WaitUntil([&] {
        ++polls;
        return ready;
    });
    world.RunFrame(0.1f);
    ready = true;
    world.RunFrame(0.1f);
    EXPECT_TRUE(later.Done());
    // One poll at the call and one in each of the two frames.
    EXPECT_EQ(polls, 3);

    auto& worker = world.CreateObject("W").AddComponent<Worker>();
    // After 0.2 s only the 0.1 s wait is over; after 0.4 s both are.
    Task<> all = WhenAll({worker.WaitSeconds(0.3), worker.WaitSeconds(0.1)});
    world.RunFrame(0.2f);
    EXPECT_FALSE(all.Done());
    world.RunFrame(0.2f);
    EXPECT_TRUE(all.Done() && !all.Failed());

    auto fails = []() -> Task<> {
        co_await Delay(0.1);
        throw std::runtime_error("first");
    };
    Task<> mixed = WhenAll({fails(), worker.WaitSeconds(0.5)});
    world.RunFrame(0.2f);
    EXPECT_FALSE(mixed.Done()) << "waits for every task before failing";
    // Brings the time to 0.6 s, past the remaining 0.5 s wait, and only then does the early error
    // come out.
    world.RunFrame(0.4f);
    EXPECT_TRUE(mixed.Failed());
}

TEST(Tasks, DelayedCallsCanBeCancelledAndEndWithTheirComponent) {
    World world;
    Object& object = world.CreateObject("W");
    auto& worker = object.AddComponent<Worker>();
    int calls = 0;
    DelayedCall kept = worker.Invoke(0.2f, [&] { ++calls; });
    // Adds 100 so that a call made in spite of the cancellation could not be mistaken for the kept
    // one.
    DelayedCall cancelled = worker.Invoke(0.2f, [&] { calls += 100; });
    worker.Invoke("Ping", 0.1f);
    // An unknown name is refused at the call, not when the delay runs out.
    EXPECT_THROW(worker.Invoke("Pong", 0.1f), std::invalid_argument);
    cancelled.Cancel();
    world.RunFrame(0.1f);
    EXPECT_EQ(worker.steps, std::vector<std::string>{"ping"});
    world.RunFrame(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kept.Pending());

    DelayedCall orphan = worker.Invoke(0.1f, [&] { ++calls; });
    // Only the component goes; its object stays, yet the pending call is dropped.
    worker.Destroy();
    world.RunFrame(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST(Tasks, UnobservedFailuresAreLogged) {
    LogCapture log;
    {
        World world;
        {
            // The handle goes at once, but the coroutine runs on and fails in the next frame with
            // nobody left to see it.
            Task<int> dropped = Fail();
        }
        world.RunFrame(0.1f);
    }
    EXPECT_TRUE(log.Contains("Unobserved task error: no luck"));
}

TEST(Tasks, ASourceFinishesOnlyOnItsOwnThreadAndAStrayCompletionIsReported) {
    LogCapture log;
    World world;
    auto& worker = world.CreateObject("W").AddComponent<Worker>();
    TaskSource<int> reply;
    Task<> awaiting = worker.Await(reply.GetTask());
    std::thread socket([&] { reply.SetResult(7); });
    // Joining first makes sure the stray completion has happened before the frame runs.
    socket.join();
    world.RunFrame(0.1f);
    EXPECT_FALSE(awaiting.Done()) << "nothing finishes off the main thread, now or later";
    EXPECT_TRUE(log.Contains("A task source was completed off the thread that made it"));

    reply.SetResult(8);
    // The source is already finished with 8, so this value is ignored.
    reply.SetResult(9);
    EXPECT_TRUE(awaiting.Done()) << "on the main thread it finishes at once";
    EXPECT_EQ(worker.steps, std::vector<std::string>{"got 8"}) << "the refused completion did not count";

    TaskSource<int> failed;
    failed.SetError(std::make_exception_ptr(std::runtime_error("refused")));
    // The error was set before the task was asked for, so the task arrives already failed.
    EXPECT_TRUE(failed.GetTask().Failed());
}

TEST(Tasks, ACoroutineThatDestroysItsOwnObjectStopsAtItsNextWait) {
    World world;
    Object& object = world.CreateObject("W");
    auto& worker = object.AddComponent<Worker>();
    int reached = 0;
    auto selfDestruct = [&](Worker& self) -> Task<> {
        ++reached;
        self.GetWorld().Destroy(self.GetObject());
        ++reached;
        // The owner is marked for destruction by now, so this wait never returns.
        co_await NextFrame();
        ++reached;
    };
    Task<> task = selfDestruct(worker);
    EXPECT_EQ(reached, 2) << "the rest of the step runs; the object lives until the frame ends";
    world.RunFrame(0.1f);
    world.RunFrame(0.1f);
    EXPECT_EQ(reached, 2);
    EXPECT_TRUE(task.Cancelled());
}

TEST(Tasks, RealtimeDelaysIgnoreTheTimeScaleAndWhenAnyGivesTheFirst) {
    World world;
    EXPECT_EQ(World::Current(), &world);
    world.Clock().timeScale = 0;
    auto& worker = world.CreateObject("W").AddComponent<Worker>();
    auto paused = []() -> Task<> { co_await DelayRealtime(0.15); };
    Task<> menu = paused();
    Task<> scaled = worker.WaitSeconds(0.1);
    // The result is a position in this list, so 1 stands for the menu task.
    Task<std::size_t> first = WhenAny({scaled, menu});
    world.RunFrame(0.1f);
    // Real time reaches 0.2 s, past the 0.15 s delay, while a time scale of 0 holds the other task
    // at zero.
    world.RunFrame(0.1f);
    EXPECT_TRUE(menu.Done());
    EXPECT_FALSE(scaled.Done()) << "scaled time stands still";
    ASSERT_TRUE(first.Done());
    EXPECT_EQ(first.Result(), 1u);
}
