#include "client/backend/backend_singleton.h"
#include "client/backend/game_region.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/services/push/push_notifications.h"
#include "tests/backend/server_process.h"
#include "tests/server/small_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace client {
namespace {

using backendtest::Pump;

/// Two reminders on, one off, as an operator writes them into the remote configuration.
constexpr const char* Reminders =
    R"({"offlinePushNotifications":"[{\"enabled\":true,\"title\":\"Day one\",\"body\":\"B1\",)"
    R"(\"timeSpanAheadToDeliver\":\"1.00:00:00\"},{\"enabled\":false,\"title\":\"Off\",\"body\":\"B2\",)"
    R"(\"timeSpanAheadToDeliver\":\"2.00:00:00\"},{\"enabled\":true,\"title\":\"Day three\",\"body\":\"B3\",)"
    R"(\"timeSpanAheadToDeliver\":\"3.00:00:00\"}]"})";

/// One run of the game against the real server: a clock that stands at 2024-03-05 09:07 UTC in a zone one hour
/// ahead, the remote configuration above, the backend, the push component and the day-X scheduler.
struct PushRun {
    explicit PushRun(const backendtest::ServerProcess& server) {
        engine::Environment environment;
        environment.deviceId = "push-device-0001";
        environment.seed = 7;
        environment.utcNow = [] {
            return std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{9} +
                   std::chrono::minutes{7};
        };
        environment.zoneOffset = [](auto) { return std::chrono::minutes{60}; };
        world = std::make_unique<engine::World>(environment);
        world->CreateObject("Queue").AddComponent<MainThreadTaskQueue>();
        GameRegion::SaveToPreferences(GameRegion::Tag::US);
        auto config = std::make_shared<RemoteConfigSdk>(
            [](const auto& done) { done(online::Result<std::string>::Success(Reminders)); });
        world->CreateObject("Config check").AddComponent<RemoteConfigDependencyCheck>(config);
        world->CreateObject("Config").AddComponent<RemoteConfigStore>(config);
        backend = &world->CreateObject("Backend").AddComponent<BackendSingleton>();
        backend->ipAddress = "127.0.0.1";
        backend->useCustomPort = true;
        backend->port = server.Port();
        backend->serverKey = server.ServerKey();
        push = &world->CreateObject("Push").AddComponent<PushNotifications>();
        DayXNotificationScheduler::hasScheduled = false;
        world->CreateObject("Reminders").AddComponent<DayXNotificationScheduler>();
    }
    bool Ready() {
        return Pump(*world,
                    [] { return BackendSingleton::InstanceInitialized() && DayXNotificationScheduler::hasScheduled; });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->RunFrame(0.02f);
    }

    std::unique_ptr<engine::World> world;
    BackendSingleton* backend = nullptr;
    PushNotifications* push = nullptr;
};

/// The scheduled pushes as the operator's listing shows them: time, title and body of each, one a line.
std::vector<std::string> ListedPushes(const backendtest::TempDir& dir) {
    const std::string command = std::string(SKIRLANE_SERVER_BINARY) + " --data " + dir.Path().string() + " list-pushes";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    std::vector<std::string> pushes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string at, user, title, body;
        std::getline(fields, at, '\t');
        std::getline(fields, user, '\t');
        std::getline(fields, title, '\t');
        std::getline(fields, body, '\t');
        at.append(" ").append(title).append(" ").append(body);
        pushes.push_back(std::move(at));
    }
    // The client schedules its reminders with calls that may overlap, so the server may store them in either order.
    std::sort(pushes.begin(), pushes.end());
    return pushes;
}

TEST(PushAgainstTheServer, ANewAccountStoresItsTokenAndGetsTheEnabledRemindersOnce) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server{servertest::WithSmallCatalogue(dir.Path())};
    {
        PushRun run(server);
        run.push->OnTokenReceived("token-before-login");
        ASSERT_TRUE(run.Ready());
        ASSERT_TRUE(run.backend->CreatedNewAccount());
        ASSERT_TRUE(Pump(*run.world, [&] { return !run.push->unsavedToken && run.push->updateTask.Done(); }));
        ASSERT_TRUE(backendtest::Await(*run.world, run.backend->Refresh()));
        EXPECT_EQ(run.backend->GetPlayerData().pushNotificationToken, "token-before-login") << "stored on the server";

        run.push->OnTokenReceived("token-before-login");
        run.Frames(3);
        EXPECT_EQ(run.push->unsavedToken, "token-before-login") << "the same token is not saved again";

        ASSERT_TRUE(Pump(*run.world, [&] { return ListedPushes(dir).size() >= 2; }));
        run.Frames(5);
        EXPECT_EQ(ListedPushes(dir), (std::vector<std::string>{"2024-03-06T10:07:00+01:00 Day one B1",
                                                               "2024-03-08T10:07:00+01:00 Day three B3"}));
    }

    // The same device again: the account is not new, so nothing more is scheduled in this run.
    PushRun again(server);
    ASSERT_TRUE(again.Ready());
    EXPECT_FALSE(again.backend->CreatedNewAccount());
    again.Frames(5);
    EXPECT_EQ(ListedPushes(dir).size(), 2u);
}

} // namespace
} // namespace client
