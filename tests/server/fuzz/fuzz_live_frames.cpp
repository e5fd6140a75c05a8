#include "tests/server/fuzz/fuzz_backend.h"
#include "tests/server/fuzz/fuzz_message.h"

#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

/// The frames that the hub pushes to a socket; each must be JSON.
struct CheckedConnection final : server::LiveConnection {
    void Send(std::string text) override {
        boost::system::error_code error;
        (void)boost::json::parse(text, error);
        if (error) std::abort();
    }
    void Close() override {}
};

constexpr std::string_view Kinds[] = {"ping",          "status_update",       "follow", "unfollow", "channel_join",
                                      "channel_leave", "channel_message_send"};

} // namespace

// One text frame of a player's live socket, with a second player online to receive what it sends: every frame
// gets an answer (or none) and never an exception or a crash, and every answer is JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& backend = fuzzing::FuzzBackend();
    static const auto users = [&backend] {
        std::array<std::string, 2> ids;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            ids[i] =
                backend.accounts.AuthenticateDevice("fuzz-live-" + std::to_string(i), true, backend.clock()).userId;
            backend.hub.Attach(ids[i], std::make_shared<CheckedConnection>());
        }
        return ids;
    }();
    const auto reply = backend.hub.HandleMessage(users[0], fuzzing::Message(data, size, Kinds));
    if (!reply.empty()) {
        boost::system::error_code error;
        (void)boost::json::parse(reply, error);
        if (error) std::abort();
    }
    return 0;
}
