/*
 * Destroys a transport after it has posted a completion but before that completion runs, then runs
 * the queue and expects the callback to stay silent. It does so for an HTTP request and for a
 * relay link. The queue here never runs tasks while it waits, unlike the test loop, and that opens
 * the gap between posting and running.
 */
#include "platform/online/http_transport.h"
#include "platform/online/relay_client.h"
#include "tests/server/test_server.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace servertest {
namespace {

/// A main thread's queue that the test runs by hand, so that an owner can go between a completion's posting and
/// its running.
struct HeldQueue {
    // The lock is needed because a transport may post from a thread other than the test's.
    kit::Executor Executor() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        };
    }
    /// Waits until something was posted, calling `service` meanwhile; false after `limit`.
    bool WaitForPost(
        const std::function<void()>& service = [] {}, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Polls each millisecond instead of waiting for a signal, because `service` has to be
        // called again and again for the awaited post to come about.
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex);
                if (!tasks.empty()) return true;
            }
            service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void RunAll() {
        // Takes the tasks under the lock but runs them outside it, so a task may post again
        // without deadlock. What it posts waits for the next `RunAll`.
        std::deque<std::function<void()>> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(tasks);
        }
        for (auto& task : taken) task();
    }

    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

TEST(Transports, ACompletionPostedBeforeItsOwnerWentDoesNothingWhenItRuns) {
    {
        SCOPED_TRACE("an HTTP answer");
        RunningServer server;
        HeldQueue queue;
        bool answered = false;
        auto http = std::make_unique<online::HttpTransport>(server.Endpoint(), queue.Executor());
        http->Request("GET", "/", "", "", [&answered](const auto&) { answered = true; });
        // Makes sure the completion is already queued when its owner goes. Otherwise the test
        // could pass with nothing to run.
        ASSERT_TRUE(queue.WaitForPost());
        http.reset();
        queue.RunAll();
        EXPECT_FALSE(answered);
    }
    {
        SCOPED_TRACE("a relay link's event");
        ASSERT_EQ(enet_initialize(), 0);
        // Zeroed, so the port is 0 and the system picks one; the host's own address then holds the
        // real port used in `Connect`.
        ENetAddress address{};
        ASSERT_EQ(enet_address_set_host_ip(&address, "127.0.0.1"), 0);
        // ENet has no thread of its own: this far end answers only while `enet_host_service` is
        // called on it.
        const std::unique_ptr<ENetHost, void (*)(ENetHost*)> far(enet_host_create(&address, 2, 2, 0, 0),
                                                                 enet_host_destroy);
        ASSERT_TRUE(far);
        HeldQueue queue;
        bool connected = false;
        online::RelayClient::Events events;
        events.connected = [&connected] { connected = true; };
        auto link = std::make_unique<online::RelayClient>(queue.Executor(), events);
        link->Connect("127.0.0.1", far->address.port, "ticket");
        ENetEvent event;
        // A timeout of 0 makes each service call return at once, so the queue is checked between
        // calls.
        ASSERT_TRUE(queue.WaitForPost([&] { enet_host_service(far.get(), &event, 0); }));
        // The link goes while its event is still queued, so the event must find its owner gone and
        // leave `connected` false.
        link.reset();
        queue.RunAll();
        EXPECT_FALSE(connected);
    }
}

} // namespace
} // namespace servertest
