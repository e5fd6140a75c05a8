/*
 * Opens a websocket that is never read after its handshake, and has another player send it
 * invitations until the server shows its owner as offline. The server must drop such a reader
 * without failing the sender's calls or a third player's live socket.
 */
#include "tests/server/test_server.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace servertest {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;

TEST(SlowReader, AReaderThatStopsReadingIsDisconnectedWhileOthersGoOn) {
    RunningServer server;
    TestLoop loop;
    Player sender(loop, server, "device-slow-00001");
    Player slow(loop, server, "device-slow-00002");
    Player bystander(loop, server, "device-slow-00003");
    bystander.ConnectSocket();

    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.open(asio::ip::tcp::v4());
    // Set before connecting, because the size affects the window TCP offers from the start. A
    // small buffer fills after few messages, so the backlog builds up on the server's side sooner.
    socket.set_option(asio::socket_base::receive_buffer_size(4096));
    socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    beast::websocket::stream<asio::ip::tcp::socket> ws(std::move(socket));
    ws.handshake("127.0.0.1", "/v1/socket?token=" + slow.session.token);

    const auto slowIsOnline = [&] {
        auto users = loop.Await<online::Result<std::vector<online::User>>>(
            [&](auto done) { sender.client.GetUsers(sender.session, {slow.session.userId}, done); });
        return users.Ok() && users.value->size() == 1 && users.value->at(0).online;
    };
    // The server attaches a socket on its logic strand just after the handshake's answer: wait for it.
    bool online = false;
    for (int i = 0; i < 100 && !(online = slowIsOnline()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(online);
    const std::string invite = "{ \"user_id\": \"" + slow.session.userId + "\" }";
    int sent = 0;
    // Asks for the status only after each 500 invitations (500, 1000 and so on), since each
    // question is a round trip. The cap of 20000 ends the loop if the server never disconnects the
    // reader.
    while (sent < 20000 && (sent % 500 != 0 || sent == 0 || slowIsOnline())) {
        ASSERT_EQ(sender.Rpc("invite_to_party", invite), "true");
        ++sent;
    }
    // Reached by way of the cap as well, where it fails and prints how many were sent.
    EXPECT_FALSE(slowIsOnline()) << sent;
    auto ack = loop.Await<online::Result<online::Done>>([&](auto done) { bystander.socket->UpdateStatus("0", done); });
    EXPECT_TRUE(ack.Ok());
}

} // namespace
} // namespace servertest
