#include "platform/kit/relay/relay_protocol.h"
#include "platform/online/match_setup.h"
#include "server/rooms/match_relay.h"
#include "tests/server/fuzz/fuzz_silence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

/// Takes what the relay sends; every datagram that it sends must decode.
struct CheckedOutput final : server::RelayOutput {
    void SendTo(const std::string&, int, std::span<const std::uint8_t> bytes, bool) override {
        (void)kit::DecodeRelayPacket(bytes);
    }
    void Disconnect(const std::string&, int) override {}
};

} // namespace

// A datagram from a relay peer. It decodes or fails with an exception; what decodes encodes to a form that
// decodes and encodes to the same bytes. The same bytes reach a room's relay from an admitted peer, and as a
// match set-up, which the relay survives whatever they hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::SilenceLogs();
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const auto encoded = kit::EncodeRelayPacket(kit::DecodeRelayPacket(bytes));
        if (kit::EncodeRelayPacket(kit::DecodeRelayPacket(encoded)) != encoded) std::abort();
    } catch (const std::out_of_range&) {
    } catch (const std::invalid_argument&) {
    }
    try {
        const auto setup = online::DecodeMatchSetup(bytes);
        if (online::EncodeMatchSetup(setup) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
    } catch (const std::invalid_argument&) {
    }

    CheckedOutput output;
    server::MatchRelay relay;
    std::int64_t now = 1'000'000;
    relay.Update(now, output);
    relay.PeerJoined("room", 0, output);
    relay.PeerJoined("room", 1, output);
    relay.MatchSetUp("room", 0, {2, std::vector<std::uint8_t>(40, 1)}, output);
    for (int i = 0; i < 3; ++i) {
        relay.PeerPacket("room", i % 2, bytes, output);
        relay.Update(now += 20'000, output);
    }
    relay.PeerLeft("room", 1, output);
    relay.Update(now += 20'000, output);
    relay.RoomClosed("room");
    return 0;
}
