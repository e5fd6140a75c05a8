/*
 * Runs network work that finishes in the background while a world steps its frames. `RunUntil` is
 * the link: it steps the world until a condition holds and, given a `Posted`, first runs the work
 * that was queued for the main thread.
 */
#include "platform/engine/platform/host_lookup.h"
#include "platform/engine/platform/ping.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace engine;

namespace {

/// The work that background threads hand to the main thread, run at the start of each frame of `RunUntil`.
struct Posted {
    // Guards `work`, which other threads append to while the main thread empties it.
    std::mutex mutex;
    std::vector<std::function<void()>> work;

    /// Runs what was posted so far, in order.
    void RunAll() {
        std::unique_lock lock(mutex);
        // The batch is taken out and the lock released before anything runs, so work that posts
        // more does not block on the mutex it needs. What it adds waits for the next call.
        std::vector<std::function<void()>> due = std::exchange(work, {});
        lock.unlock();
        for (auto& each : due) each();
    }
};

// The executor keeps a reference, so `posted` must outlive whatever may still post through it.
kit::Executor PostTo(Posted& posted) {
    return [&posted](std::function<void()> work) {
        const std::scoped_lock lock(posted.mutex);
        posted.work.push_back(std::move(work));
    };
}

/// Runs frames until `done` holds, yielding to the background work between them and running what it posted.
template <class Done>
bool RunUntil(World& world, Done done, Posted* posted = nullptr) {
    // The frame limit turns work that never finishes into a failed test instead of a hang.
    for (int frame = 0; frame < 200000 && !done(); ++frame) {
        if (posted) posted->RunAll();
        world.RunFrame(0.016f);
        std::this_thread::yield();
    }
    return done();
}

} // namespace

TEST(Ping, MeasuresALoopbackAnswerAndReportsNothingForBadAddresses) {
    // Nothing accepts on this socket: the system completes the connection from the listen backlog,
    // which is enough to be measured.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    // The port was left at zero, so the system chose a free one; reading the address back tells
    // which.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    World world;
    {
        Ping ping("127.0.0.1", ntohs(address.sin_port));
        ASSERT_TRUE(RunUntil(world, [&] { return ping.IsDone(); }));
        // Even a loopback answer that takes next to no time reads as at least 1, so it can't be
        // mistaken for the -1 of a failure.
        EXPECT_GE(ping.Time(), 1);
        Ping bad("not an address");
        ASSERT_TRUE(RunUntil(world, [&] { return bad.IsDone(); }));
        EXPECT_EQ(bad.Time(), -1);
    }
    close(listener);
}

TEST(HostLookup, ResolvesThroughTheMainThreadsExecutorAndFailsForBadNames) {
    World world;
    Posted posted;
    Task<std::vector<std::string>> local = ResolveHost("localhost", PostTo(posted));
    Task<std::vector<std::string>> unknown = ResolveHost("", PostTo(posted));
    // The executor merely queues, so `posted` must be passed here for its work to run.
    ASSERT_TRUE(RunUntil(world, [&] { return local.Done() && unknown.Done(); }, &posted));
    const auto addresses = local.Result();
    // The name may resolve to the IPv4 or the IPv6 loopback address, depending on the machine.
    EXPECT_TRUE(std::find(addresses.begin(), addresses.end(), "127.0.0.1") != addresses.end() ||
                std::find(addresses.begin(), addresses.end(), "::1") != addresses.end());
    EXPECT_TRUE(unknown.Failed());
}
