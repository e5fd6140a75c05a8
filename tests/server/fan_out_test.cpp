#include "server/backend/backend.h"
#include "server/rooms/room_service.h"
#include "tests/server/small_catalogue.h"
#include "tests/server/test_server.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace servertest {
namespace {

/// A receiver that closes the moment it is sent anything, as a socket cut off for reading too slowly does when its
/// close is not put off: its close runs inside the very loop that sends to it.
struct ClosingConnection final : server::LiveConnection {
    std::function<void()> close;
    int received = 0;
    void Send(std::string) override {
        ++received;
        if (auto closing = std::exchange(close, nullptr)) closing();
    }
    void Close() override {}
};

/// Every fan-out of the hub and of the rooms, with all but one of the receivers closing under it: the one left
/// hears it, and the server goes on serving afterwards.
TEST(FanOut, SurvivesReceiversThatCloseUnderIt) {
    TempDir dir;
    WriteSmallCatalogue(dir.Path());
    server::Backend backend(dir.Path(), server::SystemNowMs);
    std::vector<std::string> users;
    for (int i = 0; i < 4; ++i)
        users.push_back(backend.accounts.AuthenticateDevice("device-fan-out-000" + std::to_string(i), true, 0).userId);
    const auto token = [&](int i) { return backend.tokens.Issue(users[i], server::SystemNowMs() / 1000); };

    struct Case {
        const char* what;
        /// Sets the receivers up, gives them their closes, then makes the sender fan out.
        std::function<void(std::vector<std::shared_ptr<ClosingConnection>>&)> run;
    };
    server::RoomService rooms(backend.tokens, nullptr, [] { return std::time(nullptr); });
    std::uint64_t nextRoomSocket = 0;
    // A room socket for each receiver, authenticated as its user; those from `firstToJoin` on join or create
    // `room`. The second and third receivers close when first told anything, each taking its seat with it, and the
    // first socket then sends `message`.
    const auto inRoom = [&](auto& receivers, int firstToJoin, const std::string& room, const std::string& message) {
        std::vector<std::uint64_t> ids;
        for (int i = 0; i < 4; ++i) {
            ids.push_back(++nextRoomSocket);
            rooms.Open(ids[i], receivers[i]);
            rooms.Message(ids[i], "{\"cid\":\"a\",\"authenticate\":{\"token\":\"" + token(i) + "\"}}");
            if (i >= firstToJoin) rooms.Message(ids[i], R"({"cid":"j","join_or_create":{"name":")" + room + "\"}}");
        }
        for (int i = 1; i < 3; ++i) receivers[i]->close = [&, id = ids[i]] { rooms.Close(id); };
        receivers[0]->received = 1;
        receivers[3]->received = 0;
        rooms.Message(ids[0], message);
    };
    const Case cases[] = {
        {"a channel's message",
         [&](auto& receivers) {
             for (int i = 0; i < 4; ++i) {
                 backend.hub.Attach(users[i], receivers[i]);
                 backend.hub.HandleMessage(users[i], R"({"cid":"1","channel_join":{"target":"hall"}})");
             }
             for (int i = 1; i < 3; ++i)
                 receivers[i]->close = [&, i] { backend.hub.Detach(users[i], receivers[i].get()); };
             receivers[0]->received = receivers[3]->received = 0;
             backend.hub.HandleMessage(users[0], R"({"channel_message_send":{"channel_id":"hall","content":"hi"}})");
         }},
        {"a status to its followers",
         [&](auto& receivers) {
             // Friends, whose statuses each may follow.
             for (int i = 1; i < 4; ++i) {
                 backend.friends.Add(users[0], {users[i]});
                 backend.friends.Add(users[i], {users[0]});
             }
             for (int i = 0; i < 4; ++i) backend.hub.Attach(users[i], receivers[i]);
             for (int i = 1; i < 4; ++i)
                 backend.hub.HandleMessage(users[i], "{\"follow\":{\"user_ids\":[\"" + users[0] + "\"]}}");
             for (int i = 1; i < 3; ++i)
                 receivers[i]->close = [&, i] { backend.hub.Detach(users[i], receivers[i].get()); };
             receivers[0]->received = 1;
             receivers[3]->received = 0;
             backend.hub.HandleMessage(users[0], R"({"status_update":{"status":"in a match"}})");
         }},
        {"a room's change",
         [&](auto& receivers) {
             inRoom(receivers, 0, "r", R"({"set_room_properties":{"properties":{"MAP":"Arena"}}})");
         }},
        {"a room entry", [&](auto& receivers) { inRoom(receivers, 1, "e", R"({"cid":"j","join":{"name":"e"}})"); }},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ClosingConnection>> receivers;
        for (int i = 0; i < 4; ++i) receivers.push_back(std::make_shared<ClosingConnection>());
        c.run(receivers);
        EXPECT_GE(receivers[3]->received, 1) << c.what << ": the receiver that stayed heard nothing";
        EXPECT_EQ(receivers[1]->close, nullptr) << c.what << ": a closing receiver was never sent to";
        for (int i = 0; i < 4; ++i) backend.hub.Detach(users[i], receivers[i].get());
    }
}

} // namespace
} // namespace servertest
