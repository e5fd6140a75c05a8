/*
 * Runs the real relay on the loopback address and connects ENet clients to it, to see which
 * tickets it admits and which links it drops. A test issues a ticket, opens a Link, sends the
 * ticket and then waits for a piece of the configuration or for a disconnect. Ticket ages and the
 * time allowed to a silent link follow a clock that the test moves, while the waits on the network
 * take real time.
 */
#include "platform/kit/relay/relay_protocol.h"
#include "platform/online/match_setup.h"
#include "server/rooms/enet_relay.h"
#include "server/rooms/match_relay.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

namespace servertest {
namespace {

using namespace std::chrono_literals;

/// One ENet link to the relay under test, serviced by hand.
class Link {
public:
    explicit Link(std::uint16_t port) : host_(enet_host_create(nullptr, 1, online::RelayChannelCount, 0, 0)) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, online::RelayChannelCount, 0);
        Pump([&] { return connected_; });
        // The relay sees the link once it has the acknowledgement of its answer, which goes with the next flush.
        enet_host_flush(host_);
        std::this_thread::sleep_for(50ms);
    }
    ~Link() {
        // ENet has already reset a peer whose disconnect event was received. A reset does not tell
        // the other side, so the relay gets no goodbye from a Link that is destroyed.
        if (connected_ && !dropped_) enet_peer_reset(peer_);
        enet_host_destroy(host_);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void Send(std::uint8_t channel, std::span<const std::uint8_t> bytes) {
        // ENet copies the bytes into the packet, so the span need only last for this call. The
        // flush sends them now, without waiting for the next service.
        enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host_);
    }
    void Ticket(const std::string& ticket) {
        Send(online::RelayControlChannel,
             std::span(reinterpret_cast<const std::uint8_t*>(ticket.data()), ticket.size()));
    }
    /// Whether the relay, asked for the configuration, sends a piece of it: it admitted this link.
    bool Admitted() {
        const auto ask = kit::EncodeRelayPacket(kit::RelayClientPacket{});
        // ENet keeps order only within a channel, so a request may overtake the ticket, which
        // travels on the control channel. It is therefore sent again on each pass until a piece
        // arrives.
        return Pump([&] {
            Send(online::RelayDatagramChannel, ask);
            return configured_;
        });
    }
    // Returns as soon as the disconnect is seen; a false answer takes the full 1.5 seconds.
    bool Dropped() {
        Pump([&] { return dropped_; }, 1500ms);
        return dropped_;
    }
    // Reads flags that change only while Pump runs.
    [[nodiscard]] bool Connected() const { return connected_ && !dropped_; }

private:
    // Services the link until done holds, the relay drops it or the limit passes. The result is
    // done asked once more, so a drop ends the wait early but counts as success only for a caller
    // that waits for it.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 1500ms) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && !dropped_ && std::chrono::steady_clock::now() < deadline) {
            ENetEvent event;
            if (enet_host_service(host_, &event, 10) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) dropped_ = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                if (event.packet->dataLength > 0 &&
                    event.packet->data[0] == static_cast<std::uint8_t>(kit::RelayPacketType::Config))
                    configured_ = true;
                // A received packet belongs to the receiver, who has to free it.
                enet_packet_destroy(event.packet);
            }
        }
        return done();
    }

    ENetHost* host_;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false, dropped_ = false, configured_ = false;
};

/// The relay on a clock that the test moves.
struct Relay {
    std::atomic<std::int64_t> nowUs{1'000'000'000};
    // Port 0 lets the system choose a free port, which Port() then reports. The clock value is
    // declared first because the relay reads it until it is destroyed.
    server::EnetRelay relay{"127.0.0.1", 0, std::make_unique<server::MatchRelay>(), [this] { return nowUs.load(); }};
    void Pass(std::chrono::seconds seconds) {
        nowUs += std::chrono::duration_cast<std::chrono::microseconds>(seconds).count();
        // Real time for the relay to notice the new clock before the test goes on.
        std::this_thread::sleep_for(20ms);
    }
};

TEST(RelayAdmission, ATicketAdmitsOnlyWithinAMinuteAndNeverInPlaceOfAnotherAccount) {
    Relay relay;
    relay.relay.SetMaster("room", 0);
    const auto lapsing = relay.relay.Issue("room", 1, "bea");
    const auto first = relay.relay.Issue("room", 0, "ann");
    Link ann(relay.relay.Port());
    ann.Ticket(first);
    // The setup follows the ticket on the same reliable channel, so it cannot arrive before it.
    ann.Send(online::RelayControlChannel, online::EncodeMatchSetup({2, std::vector<std::uint8_t>(16, 1)}));
    ASSERT_TRUE(ann.Admitted());

    // Another account's ticket for the slot that ann's live peer holds.
    Link thief(relay.relay.Port());
    // This ticket is new and names the right room and slot; the account is what differs from the
    // holder's.
    thief.Ticket(relay.relay.Issue("room", 0, "tom"));
    EXPECT_TRUE(thief.Dropped());
    EXPECT_TRUE(ann.Connected());

    relay.Pass(61s);
    Link late(relay.relay.Port());
    // Bea's ticket was issued before the clock moved and is now 61 seconds old.
    late.Ticket(lapsing);
    EXPECT_TRUE(late.Dropped()) << "A ticket admitted after a minute unused";

    // The same account comes back on a new link and takes its slot over.
    Link again(relay.relay.Port());
    again.Ticket(relay.relay.Issue("room", 0, "ann"));
    EXPECT_TRUE(again.Admitted());
    EXPECT_TRUE(ann.Dropped());
}

TEST(RelayAdmission, ALeaversTicketsLapseAndALinkWithoutATicketLosesItsPlace) {
    Relay relay;
    const auto left = relay.relay.Issue("room", 0, "ann");
    const auto stays = relay.relay.Issue("room", 1, "bea");
    relay.relay.Revoke("room", "ann");
    Link leaver(relay.relay.Port());
    leaver.Ticket(left);
    EXPECT_TRUE(leaver.Dropped());

    Link silent(relay.relay.Port());
    ASSERT_TRUE(silent.Connected());
    relay.Pass(4s);
    // Waiting here does not use up the link's time, since only Pass moves the relay's clock: it
    // stands at 4 seconds, then at 6 after the next step.
    EXPECT_FALSE(silent.Dropped()) << "A link was dropped before its time to show a ticket";
    relay.Pass(2s);
    EXPECT_TRUE(silent.Dropped());

    Link member(relay.relay.Port());
    relay.relay.SetMaster("room", 1);
    // Revoking ann's tickets did not touch bea's, which is 6 seconds old and still good.
    member.Ticket(stays);
    member.Send(online::RelayControlChannel, online::EncodeMatchSetup({2, std::vector<std::uint8_t>(16, 1)}));
    EXPECT_TRUE(member.Admitted());
}

} // namespace
} // namespace servertest
