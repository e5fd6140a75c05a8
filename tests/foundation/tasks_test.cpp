/*
 * Checks the helpers that bring work to the main thread and pace it: a queue drained by the frame
 * loop, a periodic runner, fire-and-forget reporting and a throttle that runs one operation at a
 * time. RunFrame moves time on and resumes coroutines that wait for the next frame, so a test can
 * inspect the state between two frames. Failures are read either from the returned task or from
 * the logged text.
 */
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/one_task_at_a_time.h"
#include "client/foundation/task_extensions.h"

#include <gtest/gtest.h>

#include <thread>

using namespace client;
using engine::Task;

namespace {

struct LogLines {
    std::vector<std::string> lines;
    kit::Subscription subscription =
        engine::Logger::MessageLogged().Subscribe([this](const engine::LogMessage& m) { lines.push_back(m.text); });
    // Looks for a part of a line, because a logged error can wrap the exception's message, as in
    // "Unhandled error in a task: lost reply".
    bool Contains(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(text) != l.npos; });
    }
};

/// An operation that finishes when told to.
struct Gate {
    bool open = false;
    // Looks at the flag once a frame, and finishes without suspending if it is already open. The
    // coroutine reads this object, so the gate must outlive every task that waits on it.
    Task<> Wait() {
        while (!open) co_await engine::NextFrame();
    }
};

Task<> Done() {
    co_return;
}

} // namespace

TEST(MainThreadTaskQueue, RunsQueuedFactoriesOnceInOrderAtTheNextFrame) {
    engine::World world;
    LogLines log;
    std::vector<std::string> ran;
    // No queue component exists yet, so the factory is reported and dropped, not kept for later:
    // "early" is missing from the list of what ran.
    MainThreadTaskQueue::EnqueueTask([&] {
        ran.emplace_back("early");
        return Done();
    });
    EXPECT_TRUE(log.Contains("TaskExecution: No singleton in the scene."));
    world.CreateObject("Queue").AddComponent<MainThreadTaskQueue>();
    // The other thread only enqueues. The factories run inside RunFrame on this thread, so the
    // list needs no lock, and the join puts A, B and C ahead of what is queued below.
    std::thread other([&] {
        for (const char* name : {"A", "B", "C"})
            MainThreadTaskQueue::EnqueueTask([&ran, name] {
                ran.emplace_back(name);
                return Done();
            });
    });
    other.join();
    MainThreadTaskQueue::EnqueueTask([&]() -> Task<> {
        ran.emplace_back("requeue");
        // Work queued by a running factory waits for a later frame. Were it run in the same drain,
        // a factory that requeues itself would keep the frame from ending.
        MainThreadTaskQueue::EnqueueTask([&] {
            ran.emplace_back("later");
            return Done();
        });
        return Done();
    });
    // This lambda is not a coroutine, so the exception leaves the factory call itself instead of
    // ending up in a task. The queue has to catch it there, or the entry behind it would be lost.
    MainThreadTaskQueue::EnqueueTask([]() -> Task<> { throw std::runtime_error("factory broke"); });
    MainThreadTaskQueue::EnqueueTask([&] {
        ran.emplace_back("after the broken one");
        return Done();
    });
    world.RunFrame(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "requeue", "after the broken one"}));
    EXPECT_TRUE(log.Contains("factory broke"));
    world.RunFrame(0.1f);
    world.RunFrame(0.1f);
    EXPECT_EQ(ran.back(), "later");
    // The extra frames also show that entries are removed once run.
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "A"), 1);
}

TEST(MainThreadTaskQueue, ItsExecutorRunsOtherThreadsCompletionsAtTheNextFrameAndReportsThoseWithoutAQueue) {
    LogLines log;
    std::vector<std::string> ran;
    // The executor is taken before any queue exists, so it has to look up the queue at each call
    // and not hold on to one.
    const kit::Executor post = MainThreadTaskQueue::Executor();
    {
        engine::World world;
        world.CreateObject("Queue").AddComponent<MainThreadTaskQueue>();
        std::thread other([&] { post([&ran] { ran.emplace_back("completion"); }); });
        other.join();
        post([] { throw std::runtime_error("completion broke"); });
        EXPECT_TRUE(ran.empty()) << "never inside the call";
        world.RunFrame(0.1f);
        EXPECT_EQ(ran, std::vector<std::string>{"completion"});
        // The failure is looked for after a second frame, so the test does not demand that it is
        // reported in the frame that ran the completion.
        world.RunFrame(0.1f);
        EXPECT_TRUE(log.Contains("completion broke")) << "a failing completion is reported";
    }
    EXPECT_FALSE(log.Contains("No singleton"));
    // The world has ended with its scope. The same executor now logs the lack of a queue and drops
    // the completion, so the count stays at 1.
    post([&ran] { ran.emplace_back("too late"); });
    EXPECT_TRUE(log.Contains("TaskExecution: No singleton in the scene.")) << "the queue is gone with its world";
    EXPECT_EQ(ran.size(), 1u);
}

TEST(TaskExtensions, RunEveryWaitsForTheLongerOfRunAndPeriodAndStopsOnAFault) {
    engine::World world;
    int runs = 0;
    // The stop condition is asked before the first run. It holds from the start here, so the task
    // is finished on return and the run count is still 0.
    Task<> never = TaskExtensions::RunEvery(
        [&] {
            ++runs;
            return Done();
        },
        std::chrono::milliseconds(100), [] { return true; });
    EXPECT_TRUE(never.Done());
    EXPECT_EQ(runs, 0);

    Gate gate;
    bool running = false;
    bool overlapped = false;
    Task<> slow = TaskExtensions::RunEvery(
        [&]() -> Task<> {
            // Set if a run begins while the previous one has not reached its end, and kept set by
            // the "or" in later runs.
            overlapped = overlapped || running;
            running = true;
            ++runs;
            co_await gate.Wait();
            running = false;
        },
        std::chrono::milliseconds(100), [&] { return runs >= 3; });
    // Five frames cover 0.5 s, five times the period, yet the closed gate holds the first run open
    // and no second one starts.
    for (int frame = 0; frame < 5; ++frame) world.RunFrame(0.1f);
    EXPECT_EQ(runs, 1) << "the next run waits for the slow one";
    gate.open = true;
    for (int frame = 0; frame < 10; ++frame) world.RunFrame(0.1f);
    EXPECT_TRUE(slow.Done());
    EXPECT_FALSE(overlapped);

    // The stop condition stays false, so only the exception can end this loop; it must come out as
    // a failed task and not be thrown at the caller.
    Task<> faulty = TaskExtensions::RunEvery([]() -> Task<> { throw std::runtime_error("run broke"); },
                                             std::chrono::milliseconds(10), [] { return false; });
    world.RunFrame(0.1f);
    EXPECT_TRUE(faulty.Failed());
}

TEST(TaskExtensions, FireAndForgetReportsOnlyFailures) {
    engine::World world;
    LogLines log;
    auto fails = []() -> Task<> {
        // Waiting a frame first makes the failure happen after the task was handed over, which is
        // why the log is still empty before RunFrame.
        co_await engine::NextFrame();
        throw std::runtime_error("lost reply");
    };
    TaskExtensions::DontWaitForCompletion(fails());
    TaskExtensions::DontWaitForCompletion(Done());
    EXPECT_TRUE(log.lines.empty());
    world.RunFrame(0.1f);
    EXPECT_TRUE(log.Contains("Unhandled error in a task: lost reply"));
    // The helper counts as the observer of the failure, so it is not reported a second time as
    // unobserved.
    EXPECT_FALSE(log.Contains("Unobserved"));
}

TEST(OneTaskAtATime, QueuedCallsRunStrictlyOneAfterAnother) {
    engine::World world;
    OneTaskAtATime<int> throttle;
    int active = 0;
    int most = 0;
    int started = 0;
    auto operation = [&](int value) {
        // The value is copied because the factory can run long after this call has returned. The
        // coroutine reads its captures from the lambda object even after the wait, so the throttle
        // must keep the factory alive until its task ends.
        return [&, value]() -> Task<int> {
            ++started;
            // Records the highest number of operations under way at once; any overlap would leave
            // it at 2 or more.
            most = std::max(most, ++active);
            co_await engine::NextFrame();
            --active;
            co_return value;
        };
    };
    Task<int> first = throttle.Enqueue(operation(1));
    EXPECT_TRUE(throttle.IsRunning());
    EXPECT_EQ(started, 1) << "an idle throttle starts at once";
    std::vector<Task<int>> queued = {throttle.Enqueue(operation(2)), throttle.Enqueue(operation(3)),
                                     throttle.Enqueue(operation(4))};
    // The first operation is still running, so this call joins it and its own factory is dropped.
    // That is why 4 operations start, not 5, and 99 does not turn up as a result.
    Task<int> joined = throttle.EnqueueOrWait(operation(99));
    for (int frame = 0; frame < 6; ++frame) world.RunFrame(0.1f);
    EXPECT_EQ(first.Result(), 1);
    EXPECT_EQ(joined.Result(), 1) << "joining gives the running operation's result";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(queued[static_cast<std::size_t>(i)].Result(), i + 2);
    EXPECT_EQ(started, 4);
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(throttle.IsRunning());
    EXPECT_TRUE(throttle.WaitIfRunning().Done());
}

TEST(OneTaskAtATime, AFailureReachesTheCallsQueuedBehindIt) {
    engine::World world;
    OneTaskAtATime<> throttle;
    bool secondRan = false;
    Task<> failing = throttle.Enqueue([]() -> Task<> {
        co_await engine::NextFrame();
        throw std::runtime_error("save failed");
    });
    Task<> queued = throttle.Enqueue([&]() -> Task<> {
        secondRan = true;
        co_return;
    });
    // Taken while the failing operation is under way, so someone who merely waits also learns of
    // the failure.
    Task<> waiting = throttle.WaitIfRunning();
    world.RunFrame(0.1f);
    EXPECT_TRUE(failing.Failed() && queued.Failed() && waiting.Failed());
    EXPECT_FALSE(secondRan);
    // The failure does not stick: once the throttle is idle, a new call starts at once and
    // succeeds.
    Task<> next = throttle.Enqueue([]() -> Task<> { co_return; });
    EXPECT_TRUE(next.Done() && !next.Failed());
}
