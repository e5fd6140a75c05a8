#pragma once

#include "platform/kit/relay/relay_server.h"
#include "platform/online/backend_client.h"
#include "platform/online/backend_socket.h"
#include "server/backend/server.h"
#include "tests/kit/temp_folder.h"
#include "tests/server/test_loop.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace servertest {

/// The value of a call's result; throws with the call's error when it failed, which fails the test there.
template <class T>
T ValueOf(online::Result<T> result) {
    if (!result.value) throw std::runtime_error("The call failed: " + result.error);
    return std::move(*result.value);
}

/// A fresh folder under the system's temporary folder, removed afterwards.
using TempDir = kittest::TempFolder;

/// Writes a self-signed certificate for 127.0.0.1 and its key; the certificate is also the test's authority.
void WriteTestCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key);

/// A real server on loopback (ephemeral ports), with or without TLS; `relay` holds the timings of its match relays
/// when they are not the server's own.
class RunningServer {
public:
    explicit RunningServer(bool tls = false, std::filesystem::path dataDir = {},
                           std::optional<kit::RelaySettings> relay = std::nullopt, server::Limits limits = {});
    ~RunningServer();

    online::Endpoint Endpoint() const;
    const std::string& ServerKey() const { return server_->ServerKey(); }
    std::uint16_t Port() const { return server_->Port(); }
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_;
    bool tls_;
    std::unique_ptr<server::Server> server_;
};

/// One simulated player: a client, its session and its live socket.
struct Player {
    Player(TestLoop& loop, const RunningServer& server, const std::string& deviceId);

    /// Calls a procedure and gives the reply text, or "ERROR <status>".
    std::string Rpc(const std::string& name, const std::string& payload);
    /// Stores one field of the player's own record, as the game saves it; throws when refused.
    void Write(const std::string& key, const std::string& text);
    /// Connects the live socket and records its notifications.
    void ConnectSocket();

    TestLoop& loop;
    online::BackendClient client;
    online::Session session;
    std::unique_ptr<online::BackendSocket> socket;
    std::vector<online::Notification> notifications;
    std::vector<online::PresenceEvent> presences;
    std::vector<online::ChannelMessage> messages;
};

} // namespace servertest
