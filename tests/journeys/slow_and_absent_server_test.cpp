#include "tests/journeys/impaired_link.h"
#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/wait_limit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct AbsentServer : ::testing::Test {
    backendtest::TempDir folder;
    std::unique_ptr<backendtest::ServerProcess> server =
        std::make_unique<backendtest::ServerProcess>(folder.Path() / "server");

    void TearDown() override {
        if (!HasFailure()) return;
        const auto kept =
            journey::KeepLogs(folder.Path(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::printf("The games' logs are kept in %s\n", kept.c_str());
    }
};

/// Each way of the backend's link holds every byte 600 ms: the login, the loads and the rooms connection each
/// take seconds, and none is given up before its own time-out.
TEST_F(AbsentServer, AFreshClientReachesTheLobbyOverALinkOf600MillisecondsEachWay) {
    const journey::ImpairedLink link("127.0.0.2", "127.0.0.1", {server->Port()}, {server->RelayPort()}, {600ms, 0});
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server, "127.0.0.2");
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 120s)) << "the lobby is reached";
    std::printf("Launch to lobby at 600 ms each way: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - ada.Started()).count());
    EXPECT_EQ(ada.Count("realtime_loading_retry"), 0) << "the rooms connection under way was not cut";
}

/// A client in the lobby while its server is away for a minute tries again less and less often, and is back
/// within seconds of the server's return.
TEST_F(AbsentServer, AnIdleClientWaitsQuietlyForAStoppedServerAndIsBackSoonAfterItReturns) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 60s));
    ASSERT_TRUE(ada.WaitFor("All notifications handled!", 30s));
    const std::uint16_t port = server->Port();
    server->Stop(SIGKILL);
    server.reset();
    int attempts = 0;
    {
        const backendtest::CountingListener absent(port);
        std::this_thread::sleep_for(60s);
        attempts = absent.Accepted();
    }
    std::printf("Connections tried while the server was away for a minute: %d\n", attempts);
    EXPECT_GT(attempts, 0) << "the client does try again";
    EXPECT_LE(attempts, 60) << "a few dozen, not thousands";

    const int connectedBefore = ada.Count("The backend socket connected");
    const int lobbyBefore = ada.Count("to 'JoinedLobby'");
    server = std::make_unique<backendtest::ServerProcess>(folder.Path() / "server", port);
    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(ada.WaitFor("The backend socket connected", 15s, connectedBefore + 1)) << "the live socket is back";
    EXPECT_TRUE(ada.WaitFor("to 'JoinedLobby'", 15s, lobbyBefore + 1)) << "and the rooms connection";
    std::printf("Back after the server's return in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count());
}

} // namespace
