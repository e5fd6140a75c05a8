#include "platform/engine/platform/host_lookup.h"
#include "platform/engine/platform/ping.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

/// Runs frames until `done` holds, yielding to the background work between them.
template <class Done>
bool RunUntil(World& world, Done done) {
    for (int frame = 0; frame < 200000 && !done(); ++frame) {
        world.RunFrame(0.016f);
        std::this_thread::yield();
    }
    return done();
}

} // namespace

TEST(Ping, MeasuresALoopbackAnswerAndReportsNothingForBadAddresses) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    World world;
    {
        Ping ping("127.0.0.1", ntohs(address.sin_port));
        ASSERT_TRUE(RunUntil(world, [&] { return ping.IsDone(); }));
        EXPECT_GE(ping.Time(), 1);
        Ping bad("not an address");
        ASSERT_TRUE(RunUntil(world, [&] { return bad.IsDone(); }));
        EXPECT_EQ(bad.Time(), -1);
    }
    close(listener);
}

TEST(HostLookup, ResolvesOnTheMainThreadAndFailsForBadNames) {
    World world;
    Task<std::vector<std::string>> local = ResolveHost("localhost");
    Task<std::vector<std::string>> unknown = ResolveHost("");
    ASSERT_TRUE(RunUntil(world, [&] { return local.Done() && unknown.Done(); }));
    const auto addresses = local.Result();
    EXPECT_TRUE(std::find(addresses.begin(), addresses.end(), "127.0.0.1") != addresses.end() ||
                std::find(addresses.begin(), addresses.end(), "::1") != addresses.end());
    EXPECT_TRUE(unknown.Failed());
}
