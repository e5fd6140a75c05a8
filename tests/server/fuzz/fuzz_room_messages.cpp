#include "server/backend/tokens.h"
#include "server/rooms/room_service.h"
#include "tests/server/fuzz/fuzz_message.h"

#include <boost/json.hpp>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

/// A rooms connection whose every frame must be a JSON object.
struct CheckedConnection final : server::LiveConnection {
    void Send(std::string text) override {
        boost::system::error_code error;
        const auto value = boost::json::parse(text, error);
        if (error || !value.is_object()) std::abort();
    }
    void Close() override {}
};

constexpr std::int64_t Now = 1'800'000'000;
constexpr std::string_view Kinds[] = {
    "ping",           "authenticate", "lobby_join", "set_nickname",        "set_player_properties", "create",
    "join_or_create", "join",         "leave",      "set_room_properties", "set_room_state"};

} // namespace

// One message of a rooms connection; the first byte picks which of three signed-in members sends it, so that
// rooms fill, masters move and properties meet, and the rest makes the message. Every message gets an answer or
// none, never a crash, and every frame sent is a JSON object.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const server::TokenSigner signer("fuzz-secret");
    static server::RoomService rooms = [] {
        spdlog::set_level(spdlog::level::off);
        return server::RoomService(signer, nullptr, [] { return Now; });
    }();
    static const bool opened = [] {
        for (std::uint64_t id = 1; id <= 3; ++id) {
            rooms.Open(id, std::make_shared<CheckedConnection>());
            const auto token = signer.Issue("user-" + std::to_string(id), Now);
            rooms.Message(id, R"({"cid":"a","authenticate":{"token":")" + token + R"("}})");
        }
        return true;
    }();
    (void)opened;
    const std::uint64_t connection = 1 + data[0] % 3;
    rooms.Message(connection, fuzzing::Message(data + 1, size - 1, Kinds));
    return 0;
}
