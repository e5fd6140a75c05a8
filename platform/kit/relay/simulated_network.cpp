/*
 * Carries datagrams between in-memory nodes on a clock moved by hand. A link passes its own id to
 * the network, whose Send settles loss, copies and delay at once and queues the surviving copies
 * in the receiver's inbox; Receive hands out the earliest once the clock reaches its due time. The
 * nodes share one random generator, so the order of sends shapes a run as much as the seed does.
 */
#include "platform/kit/relay/simulated_network.h"

namespace kit {

class SimulatedNetwork::Link final : public DatagramLink {
public:
    Link(SimulatedNetwork& network, PeerId id) : network_(network), id_(id) {}
    void Send(PeerId peer, std::span<const std::uint8_t> bytes) override { network_.Send(id_, peer, bytes); }
    std::optional<Datagram> Receive() override { return network_.Receive(id_); }

private:
    SimulatedNetwork& network_;
    PeerId id_;
};

SimulatedNetwork::SimulatedNetwork(std::uint64_t seed) : random_(seed) {}

// Defaulted here because destroying the nodes' unique_ptr links needs the complete Link class.
SimulatedNetwork::~SimulatedNetwork() = default;

SimulatedNetwork::Node& SimulatedNetwork::NodeOf(PeerId id) {
    auto& node = nodes_[id];
    if (!node.link) node.link = std::make_unique<Link>(*this, id);
    return node;
}

DatagramLink& SimulatedNetwork::Endpoint(PeerId id) {
    return *NodeOf(id).link;
}

void SimulatedNetwork::SetProfile(PeerId id, const LinkProfile& profile) {
    NodeOf(id).profile = profile;
}

void SimulatedNetwork::Vanish(PeerId id) {
    auto& node = NodeOf(id);
    node.vanished = true;
    // Drops what was still on its way to this node; datagrams it sent earlier sit in other inboxes
    // and still arrive.
    node.inbox = {};
}

void SimulatedNetwork::AdvanceTo(std::int64_t nowMicroseconds) {
    // An earlier time is ignored, so the clock never runs backwards.
    now_ = std::max(now_, nowMicroseconds);
}

std::int64_t SimulatedNetwork::Below(std::int64_t limit) {
    return limit <= 0 ? 0 : static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(limit));
}

bool SimulatedNetwork::Chance(std::int32_t percent) {
    return static_cast<std::int32_t>(random_() % 100) < percent;
}

void SimulatedNetwork::Send(PeerId from, PeerId to, std::span<const std::uint8_t> bytes) {
    Node& sender = NodeOf(from);
    Node& receiver = NodeOf(to);
    if (sender.vanished || receiver.vanished) return;
    const int copies = Chance(sender.profile.DuplicatePercent) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy must survive both ends: 10 percent loss at each loses about 19 percent.
        if (Chance(sender.profile.LossPercent) || Chance(receiver.profile.LossPercent)) continue;
        // Latencies of 40,000 and 60,000 give 50,000 one way; the + 1 lets jitter reach its full
        // half.
        std::int64_t delay = (sender.profile.LatencyMicroseconds + receiver.profile.LatencyMicroseconds) / 2 +
                             Below((sender.profile.JitterMicroseconds + receiver.profile.JitterMicroseconds) / 2 + 1);
        if (Chance(sender.profile.ReorderPercent)) delay += 10'000 + Below(30'000);
        // The order number makes datagrams with the same due time arrive in the order sent.
        receiver.inbox.push({now_ + delay, order_++, from, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
}

std::optional<Datagram> SimulatedNetwork::Receive(PeerId at) {
    Node& node = NodeOf(at);
    if (node.inbox.empty() || node.inbox.top().due > now_) return std::nullopt;
    Datagram datagram{node.inbox.top().from, node.inbox.top().bytes};
    node.inbox.pop();
    node.bytesReceived += static_cast<std::int64_t>(datagram.Bytes.size());
    ++node.datagramsReceived;
    return datagram;
}

std::int64_t SimulatedNetwork::BytesReceived(PeerId id) const {
    const auto node = nodes_.find(id);
    return node == nodes_.end() ? 0 : node->second.bytesReceived;
}

std::int64_t SimulatedNetwork::DatagramsReceived(PeerId id) const {
    const auto node = nodes_.find(id);
    return node == nodes_.end() ? 0 : node->second.datagramsReceived;
}

} // namespace kit
