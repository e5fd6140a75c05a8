/*
 * Runs the relay's side of a match: it takes in client datagrams, settles one set of inputs per
 * tick by the clock and sends the coded ticks to the peers until they acknowledge them. Update
 * drives it in a fixed order: receive, start the match if it may, confirm the ticks that are due,
 * compare checksums, judge silent peers, send. Each confirmed tick is coded once and kept in
 * chunks_, from which a peer that lags or is admitted late is served. Dropped peers stay in
 * peers_, because slots refer to peers by index.
 */
#include "platform/kit/relay/relay_server.h"

#include "platform/kit/log.h"

#include <algorithm>
#include <stdexcept>

namespace kit {

namespace {

constexpr std::int64_t Micro = 1'000'000;
constexpr std::size_t ConfigPieceBytes = 1024;
/// Room left in a datagram of ticks for its header.
constexpr std::size_t TicksHeaderBytes = 40;
constexpr int MaxResendDatagramsPerUpdate = 4;
/// Ticks beyond the newest that a peer holds that are sent again at most, within one resend time-out: a peer that
/// catches up after a stall gets its backlog a window at a time, as it takes them in, rather than all of it again
/// on every time-out while it is busy, which would overflow its queue of arrivals and throw the next ticks away.
constexpr std::int32_t ResendWindowTicks = 1800;
/// The longest gap between a peer's datagrams that counts toward how often it speaks; a stall is not a habit.
constexpr std::int64_t MaxSpeakingGap = 1'000'000;
/// Inputs further ahead of the confirmed tick than this are ignored.
constexpr std::int32_t MaxInputLead = 512;
/// A peer that was away plays again once it holds the confirmed ticks up to this many behind the newest, so that
/// its inputs come in time from then on.
constexpr std::int32_t CaughtUpTicks = 60;
/// Checksums that not every peer sent within this many ticks are compared among those that did.
constexpr std::int32_t ChecksumPatienceTicks = 300;
constexpr std::int64_t DefaultResendTimeout = 250'000;
/// Most bytes of a datagram that packs several ticks.
constexpr std::size_t PackedDatagramBytes = 1200;
/// Bytes that the coded form of a tick spends on one player's join data besides the data itself.
constexpr std::size_t PlayerDataOverheadBytes = 3;

// The cut wraps about every 71.6 minutes, so these values are only subtracted from one another in
// 32-bit unsigned arithmetic, never ordered.
std::uint32_t Clock32(std::int64_t now) {
    return static_cast<std::uint32_t>(now);
}

} // namespace

namespace {

RelaySettings Checked(RelaySettings settings) {
    if (settings.PlayerCount < 1 || settings.PlayerCount > MaxPlayers)
        throw std::invalid_argument(
            Format("relay: player count {0} is outside 1 to {1}", settings.PlayerCount, MaxPlayers));
    if (settings.MatchConfig.size() > RelayMaxConfigBytes)
        throw std::invalid_argument(
            Format("relay: a configuration of {0} bytes is too large", settings.MatchConfig.size()));
    return settings;
}

} // namespace

// The parameter is moved from, so the other members read settings_, which must be declared ahead
// of them. Confirmation starts at InitialTick: the first tick confirmed is the one after it.
RelayServer::RelayServer(DatagramLink& link, RelaySettings settings)
    : link_(link), settings_(Checked(std::move(settings))), codec_(settings_.PlayerCount),
      confirmed_(settings_.InitialTick), comparedThrough_(settings_.InitialTick) {}

// A slot plays when its newest peer is ready, not dropped and not away; a peer that is back but
// has not caught up still counts as away.
bool RelayServer::Active(std::int32_t slot) const {
    const auto& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.peer) return false;
    const Peer& peer = peers_[*s.peer];
    return peer.ready && !peer.dropped && !peer.away;
}

bool RelayServer::IsPresent(std::int32_t slot) const {
    return slot >= 0 && slot < settings_.PlayerCount && Active(slot);
}

// The tick must be confirmed already. With an InitialTick of 60, tick 61 is at index 0; sentAt and
// replaced in each peer use the same index.
const std::vector<std::uint8_t>& RelayServer::Chunk(std::int32_t tick) const {
    return chunks_[static_cast<std::size_t>(tick - settings_.InitialTick - 1)];
}

void RelayServer::Admit(PeerId id, std::int32_t slot) {
    if (slot < 0 || slot >= settings_.PlayerCount) throw std::invalid_argument(Format("relay: slot {0}", slot));
    for (auto& peer : peers_)
        if (!peer.dropped && (peer.id == id || peer.slot == slot)) Drop(peer, "replaced by a new connection");
    Peer peer;
    peer.id = id;
    peer.slot = slot;
    peer.lastHeard = now_;
    peer.tokens = std::int64_t{settings_.MaxDatagramBurst} * Micro;
    peer.refilledAt = now_;
    peer.ticksHeld = settings_.InitialTick;
    peer.newestSent = settings_.InitialTick;
    // Both lists must match chunks_ in length, as ConfirmTick appends to all of them together.
    // Zero means never sent, so a peer admitted mid-match gets every tick that it does not report
    // as held.
    peer.sentAt.assign(chunks_.size(), 0);
    peer.replaced.assign(chunks_.size(), false);
    peers_.push_back(std::move(peer));
    slots_[static_cast<std::size_t>(slot)].peer = peers_.size() - 1;
}

void RelayServer::Update(std::int64_t nowMicroseconds) {
    now_ = nowMicroseconds;
    if (!firstUpdate_) firstUpdate_ = now_;
    // Arrivals go first, so that inputs already waiting in the link still count for the ticks
    // confirmed below.
    while (auto datagram = link_.Receive()) {
        auto peer = std::find_if(peers_.rbegin(), peers_.rend(),
                                 [&](const Peer& p) { return p.id == datagram->Peer && !p.dropped; });
        if (peer == peers_.rend()) {
            ++stats_.IgnoredDatagrams;
            RemindClosed(datagram->Peer);
            continue;
        }
        Receive(*peer, *datagram);
    }
    if (!started_) {
        bool everyone = true;
        for (std::int32_t slot = 0; slot < settings_.PlayerCount; ++slot) everyone = everyone && Active(slot);
        if (everyone || now_ - *firstUpdate_ >= settings_.LoadTimeoutMicroseconds) Start();
    }
    if (started_) {
        // Deadlines are counted from startTime_, so late calls cause no drift; a long pause
        // between calls is made up by confirming several ticks here.
        while (now_ >= startTime_ + TickMicroseconds(confirmed_ + 1 - settings_.InitialTick))
            ConfirmTick(confirmed_ + 1);
        CompareChecksums();
    }
    for (auto& peer : peers_) {
        if (peer.dropped) continue;
        const std::int64_t silence = now_ - peer.lastHeard;
        if (silence > settings_.PeerGraceMicroseconds) {
            Drop(peer, "timed out");
        } else if (silence > settings_.PeerTimeoutMicroseconds && (!peer.away || peer.back)) {
            // Also reached when a returning peer falls silent again before it has caught up. Its
            // inputs are thrown away and, being inactive, it is confirmed as not present from the
            // next tick on.
            peer.away = true;
            peer.back = false;
            peer.inputs.clear();
            Log::Warn(Format("Relay: player {0} is silent; its slot is kept for {1} s", peer.slot,
                             settings_.PeerGraceMicroseconds / Micro));
        }
    }
    if (started_)
        for (auto& peer : peers_) SendTicks(peer);
}

// A token bucket in millionths of a datagram: elapsed microseconds times the rate add tokens, and
// a datagram costs Micro. At 100 a second, 20,000 microseconds add 2,000,000, enough for two; the
// burst setting caps what a quiet peer saves up.
bool RelayServer::Admits(Peer& peer) {
    peer.tokens = std::min(peer.tokens + (now_ - peer.refilledAt) * settings_.MaxDatagramsPerSecond,
                           std::int64_t{settings_.MaxDatagramBurst} * Micro);
    peer.refilledAt = now_;
    if (peer.tokens < Micro) return false;
    peer.tokens -= Micro;
    return true;
}

void RelayServer::Receive(Peer& peer, const Datagram& datagram) {
    if (!Admits(peer)) {
        Drop(peer, "flooding");
        return;
    }
    try {
        const auto packet = DecodeRelayPacket(datagram.Bytes);
        const auto* client = std::get_if<RelayClientPacket>(&packet);
        if (!client) throw std::invalid_argument("relay: not a client datagram");
        Handle(peer, *client);
    } catch (const std::exception& e) {
        Drop(peer, Format("malformed datagram ({0})", e.what()));
    }
}

void RelayServer::Handle(Peer& peer, const RelayClientPacket& packet) {
    if (peer.heard) {
        // A gap of 100,000 followed by a 5 s stall gives (700,000 + 1,000,000) / 8 = 212,500. The
        // first datagram is left out, as lastHeard then holds the time of admission.
        const std::int64_t gap = std::min(now_ - peer.lastHeard, MaxSpeakingGap);
        peer.speakingGap = (7 * peer.speakingGap + gap) / 8;
    }
    peer.heard = true;
    peer.lastHeard = now_;
    if (peer.away && !peer.back) {
        // It catches up from the ticks it holds; the bots' mind steers its hero until its inputs are in time.
        peer.back = true;
        Log::Info(
            Format("Relay: player {0} speaks again, holding tick {1} of {2}", peer.slot, packet.TicksHeld, confirmed_));
    }
    peer.echoTime = packet.Echo.SendTime;
    peer.echoReceivedAt = now_;
    if (packet.Echo.EchoTime != 0) {
        // Unsigned subtraction survives the wrap: sent at 4,294,967,000 and echoed without hold
        // when the clock reads 704, it gives 1,000. A hold slightly longer than the elapsed time
        // wraps to a huge value, which the 10 s limit rejects.
        const auto rtt = static_cast<std::int64_t>(Clock32(now_) - packet.Echo.EchoTime - packet.Echo.EchoHold);
        if (rtt >= 0 && rtt < 10 * Micro) {
            if (peer.srtt < 0) {
                peer.srtt = rtt;
                peer.rttVariation = rtt / 2;
            } else {
                // The variation must use srtt before it is updated. With 80,000 and 10,000, a
                // sample of 120,000 gives a variation of (30,000 + 40,000) / 4 = 17,500 and then
                // an srtt of (560,000 + 120,000) / 8 = 85,000.
                peer.rttVariation = (3 * peer.rttVariation + std::abs(peer.srtt - rtt)) / 4;
                peer.srtt = (7 * peer.srtt + rtt) / 8;
            }
        }
    }
    if (packet.Leaving) {
        Drop(peer, "left the match");
        return;
    }
    // Each client datagram that lacks the full configuration is answered with one piece, so
    // ConfigHave sets the pace and a lost piece is asked for again by the next datagram.
    if (!packet.ConfigComplete) SendConfig(peer, packet.ConfigHave);
    if (packet.Ready && !peer.ready) {
        peer.ready = true;
        Log::Info(Format("Relay: player {0} is ready", peer.slot));
    }
    // Datagrams can arrive out of order, so a smaller TicksHeld is stale; an equal one may still
    // bring new ticksAhead bits. A claim beyond confirmed_ is cut to it, and its bits, which count
    // from the claimed tick, are discarded.
    if (packet.TicksHeld >= peer.ticksHeld) {
        peer.ticksHeld = std::min(packet.TicksHeld, confirmed_);
        peer.ticksAhead = packet.TicksHeld <= confirmed_ ? packet.TicksAhead : 0;
    }
    // Bounds the first tick before it is added to, and skips the whole batch when it lies 512
    // ticks or more from the confirmed one.
    const bool plausible =
        packet.FirstInputTick > confirmed_ - MaxInputLead && packet.FirstInputTick < confirmed_ + MaxInputLead;
    for (std::size_t i = 0; plausible && i < packet.Inputs.size(); ++i) {
        const std::int32_t tick = packet.FirstInputTick + static_cast<std::int32_t>(i);
        if (tick <= confirmed_) {
            const auto index = static_cast<std::int64_t>(tick) - settings_.InitialTick - 1;
            // Inputs are repeated until acknowledged, so the mark is cleared to count each late
            // one once.
            if (index >= 0 && peer.replaced[static_cast<std::size_t>(index)]) {
                peer.replaced[static_cast<std::size_t>(index)] = false;
                ++peer.late;
            }
            continue;
        }
        if (tick > confirmed_ + MaxInputLead) continue;
        peer.inputs.emplace(tick, packet.Inputs[i]);
        // With 1,000 confirmed, a peer that holds tick 940 or later returns with its first input
        // for a coming tick.
        if (peer.away && packet.TicksHeld >= confirmed_ - CaughtUpTicks) {
            peer.away = peer.back = false;
            Log::Info(Format("Relay: player {0} plays again from tick {1}", peer.slot, tick));
        }
    }
    for (const auto& [tick, checksum] : packet.Checksums)
        if (tick > comparedThrough_ && tick <= confirmed_)
            checksums_[tick][static_cast<std::size_t>(peer.slot)] = checksum;
    if (packet.PlayerData && packet.PlayerDataSequence != peer.playerDataSequence) {
        peer.playerDataSequence = packet.PlayerDataSequence;
        slots_[static_cast<std::size_t>(peer.slot)].pendingPlayerData = *packet.PlayerData;
    }
}

void RelayServer::Start() {
    started_ = true;
    startTime_ = now_ + settings_.StartDelayMicroseconds;
    for (std::int32_t slot = 0; slot < settings_.PlayerCount; ++slot)
        if (!Active(slot)) Log::Warn(Format("Relay: the match starts without player {0}", slot));
    Log::Info(Format("Relay: the match starts with {0} players", settings_.PlayerCount));
}

void RelayServer::ConfirmTick(std::int32_t tick) {
    TickInputs confirmed;
    confirmed.Tick = tick;
    std::array<bool, MaxPlayers> replaced{};
    for (std::int32_t p = 0; p < settings_.PlayerCount; ++p) {
        auto& slot = slots_[static_cast<std::size_t>(p)];
        PlayerInput input;
        if (Active(p) && slot.peer) {
            ++stats_.ConfirmedInputs;
            auto& peer = peers_[*slot.peer];
            const auto arrived = peer.inputs.find(tick);
            if (arrived != peer.inputs.end()) {
                input = arrived->second;
                // Any other flag that a client sent is stripped, so it cannot pass for one that
                // the relay sets.
                input.Flags &= InputRepeatable;
            } else {
                // A missing input repeats the last one if that was repeatable, otherwise it stays
                // empty. The repeatable flag is carried over, so a longer gap goes on repeating
                // the same bytes.
                if (slot.last.Flags & InputRepeatable) input.Bytes = slot.last.Bytes;
                input.Flags = static_cast<std::uint8_t>(InputReplacedByServer | (slot.last.Flags & InputRepeatable));
                replaced[static_cast<std::size_t>(p)] = true;
                ++stats_.ReplacedInputs;
            }
        } else {
            input.Flags = InputPlayerNotPresent;
        }
        if (slot.peer) {
            auto& inputs = peers_[*slot.peer].inputs;
            inputs.erase(inputs.begin(), inputs.upper_bound(tick));
        }
        // For an absent player this stores an empty input, so a peer that returns does not repeat
        // what it did before it went.
        slot.last = input;
        confirmed.Inputs[static_cast<std::size_t>(p)] = input;
    }
    // Join data waits for a later tick when it would not fit into one datagram with the inputs.
    InputDeltaCodec probe = codec_;
    // The trial runs on a copy, so codec_ codes the tick once, with its join data. Of 4,096 bytes,
    // 40 go to the header and 2 to the chunk's length; inputs of 300 bytes would then leave 3,754,
    // cut further to PlayerDataBytesPerTick.
    const std::size_t inputBytes = probe.Encode(confirmed).size();
    const std::size_t room = RelayMaxDatagramBytes - TicksHeaderBytes - 2;
    std::size_t budget = std::min(settings_.PlayerDataBytesPerTick, room > inputBytes ? room - inputBytes : 0);
    for (std::size_t p = 0; p < static_cast<std::size_t>(settings_.PlayerCount); ++p) {
        auto& pending = slots_[p].pendingPlayerData;
        // Data that does not fit keeps waiting, while smaller data of a later slot may still go.
        if (!pending || pending->size() + PlayerDataOverheadBytes > budget) continue;
        budget -= pending->size() + PlayerDataOverheadBytes;
        confirmed.PlayerData[p] = std::move(*pending);
        pending.reset();
    }
    chunks_.push_back(codec_.Encode(confirmed));
    confirmed_ = tick;
    for (auto& peer : peers_) {
        peer.sentAt.push_back(0);
        peer.replaced.push_back(!peer.dropped && replaced[static_cast<std::size_t>(peer.slot)]);
    }
}

void RelayServer::CompareChecksums() {
    for (auto entry = checksums_.begin(); entry != checksums_.end();) {
        const auto& [tick, values] = *entry;
        bool complete = true;
        for (std::int32_t p = 0; p < settings_.PlayerCount; ++p)
            complete = complete && (!Active(p) || values[static_cast<std::size_t>(p)]);
        // Tick 600 with a checksum missing waits until tick 900 is confirmed. Inactive players are
        // not waited for, though a value that they sent still votes.
        if (!complete && tick + ChecksumPatienceTicks > confirmed_) {
            ++entry;
            continue;
        }
        std::optional<std::uint64_t> majority;
        int best = 0;
        for (const auto& candidate : values) {
            if (!candidate) continue;
            const auto votes = static_cast<int>(std::count(values.begin(), values.end(), candidate));
            // Only a higher count replaces the leader, so in a tie the lowest slot's checksum is
            // taken as the majority: with two players that differ, player 1 is reported.
            if (votes > best) {
                best = votes;
                majority = candidate;
            }
        }
        for (std::int32_t p = 0; p < settings_.PlayerCount; ++p) {
            const auto& value = values[static_cast<std::size_t>(p)];
            if (!value || !majority || value == majority) continue;
            RelayDivergence divergence{tick, p, *majority, *value};
            Log::Error(Format("Relay: player {0} diverged at tick {1}: checksum {2}, the others have {3}", p, tick,
                              *value, *majority));
            divergences_.push_back(divergence);
            const auto& slot = slots_[static_cast<std::size_t>(p)];
            if (slot.peer && peers_[*slot.peer].divergedTick == 0) {
                peers_[*slot.peer].divergedTick = tick;
                peers_[*slot.peer].divergedExpected = *majority;
            }
            if (OnDivergence) OnDivergence(divergence);
        }
        comparedThrough_ = std::max(comparedThrough_, tick);
        entry = checksums_.erase(entry);
    }
}

std::int32_t RelayServer::InputsHeld(const Peer& peer) const {
    std::int32_t held = confirmed_;
    while (peer.inputs.count(held + 1) != 0) ++held;
    return held;
}

bool RelayServer::NeedsResend(const Peer& peer, std::int32_t tick, std::int64_t timeout) const {
    if (tick <= peer.ticksHeld) return false;
    // With ticksHeld 10, bit 0 is tick 12; tick 11 gives -1, as it is missing by definition.
    const std::int32_t bit = tick - peer.ticksHeld - 2;
    if (bit >= 0 && bit < 32 && ((peer.ticksAhead >> bit) & 1u)) return false;
    const auto sent = peer.sentAt[static_cast<std::size_t>(tick - settings_.InitialTick - 1)];
    return sent == 0 || sent + timeout <= now_;
}

void RelayServer::SendTicks(Peer& peer) {
    // A silent peer gets nothing until it speaks again; then it catches up from the ticks it holds.
    if (peer.dropped || !peer.heard || now_ - peer.lastHeard > settings_.PeerTimeoutMicroseconds) return;
    // Several ticks share a datagram only up to a size that no path needs to split; a single tick may be larger.
    const std::size_t room = PackedDatagramBytes - TicksHeaderBytes;
    const std::int32_t newest = confirmed_;
    std::int32_t first = newest + 1;
    // The newest tick goes out at once, with older unacknowledged ones in front: one whenever it
    // fits the room, more only within RedundancyBytes. Other ticks confirmed in the same update
    // have sentAt 0 and go out in the loop below.
    if (newest > peer.newestSent) {
        first = newest;
        std::size_t size = Chunk(newest).size() + 2;
        while (first - 1 > std::max(peer.ticksHeld, settings_.InitialTick) && newest - first < 254) {
            const std::size_t next = Chunk(first - 1).size() + 2;
            if ((newest - first >= 1 && size + next > settings_.RedundancyBytes) || size + next > room) break;
            --first;
            size += next;
        }
        SendRange(peer, first, newest);
        peer.newestSent = newest;
    }
    // A peer acknowledges with each datagram it sends: one that speaks seldom (a slow machine catching up) is not
    // sent the same ticks again before it could have said that it has them.
    const std::int64_t timeout =
        std::max(peer.srtt < 0 ? DefaultResendTimeout : peer.srtt + 4 * peer.rttVariation + TickMicroseconds(1),
                 2 * peer.speakingGap);
    int datagrams = 0;
    // Stops before first, so ticks just sent above are not sent twice.
    const std::int32_t window = std::min(first, peer.ticksHeld + 1 + ResendWindowTicks);
    for (std::int32_t tick = peer.ticksHeld + 1; tick < window && datagrams < MaxResendDatagramsPerUpdate;) {
        if (!NeedsResend(peer, tick, timeout)) {
            ++tick;
            continue;
        }
        std::int32_t last = tick;
        std::size_t size = Chunk(tick).size() + 2;
        while (last + 1 < window && last - tick < 254 && NeedsResend(peer, last + 1, timeout) &&
               size + Chunk(last + 1).size() + 2 <= room) {
            ++last;
            size += Chunk(last).size() + 2;
        }
        SendRange(peer, tick, last);
        ++stats_.Retransmissions;
        ++datagrams;
        tick = last + 1;
    }
}

void RelayServer::SendRange(Peer& peer, std::int32_t first, std::int32_t last) {
    RelayTicksPacket packet;
    // Handle reads an echoed time of 0 as no echo at all, so a clock of 0 is sent as 1.
    packet.Echo = {Clock32(now_) == 0 ? 1u : Clock32(now_), peer.echoTime, Clock32(now_ - peer.echoReceivedAt)};
    packet.InputsHeld = InputsHeld(peer);
    packet.LateInputs = peer.late;
    packet.PlayerDataAcknowledged = peer.playerDataSequence;
    packet.DivergedTick = peer.divergedTick;
    packet.DivergedExpected = peer.divergedExpected;
    packet.FirstTick = first;
    for (std::int32_t tick = first; tick <= last; ++tick) {
        packet.Ticks.push_back(Chunk(tick));
        peer.sentAt[static_cast<std::size_t>(tick - settings_.InitialTick - 1)] = now_;
    }
    link_.Send(peer.id, EncodeRelayPacket(packet));
}

// A configuration of 2,500 bytes goes out in pieces of 1,024, 1,024 and 452. An offset past the
// end is clamped, which yields an empty piece.
void RelayServer::SendConfig(Peer& peer, std::uint32_t offset) {
    const auto total = static_cast<std::uint32_t>(settings_.MatchConfig.size());
    offset = std::min(offset, total);
    RelayConfigPacket packet;
    packet.Slot = static_cast<std::uint8_t>(peer.slot);
    packet.PlayerCount = static_cast<std::uint8_t>(settings_.PlayerCount);
    packet.InitialTick = settings_.InitialTick;
    packet.Total = total;
    packet.Offset = offset;
    const auto piece = std::min<std::size_t>(ConfigPieceBytes, total - offset);
    packet.Bytes.assign(settings_.MatchConfig.begin() + offset, settings_.MatchConfig.begin() + offset + piece);
    link_.Send(peer.id, EncodeRelayPacket(packet));
}

// Marks the peer first, so a second call, also one made from OnPeerDropped, does nothing. The
// entry keeps its reason for RemindClosed.
void RelayServer::Drop(Peer& peer, const std::string& reason) {
    if (peer.dropped) return;
    peer.dropped = true;
    peer.inputs.clear();
    peer.closeReason = reason;
    peer.closeSentAt = now_;
    link_.Send(peer.id, EncodeRelayPacket(RelayClosePacket{reason}));
    Log::Warn(Format("Relay dropped player {0}: {1}", peer.slot, reason));
    if (OnPeerDropped) OnPeerDropped(peer.slot, reason);
}

// Repeats the reason to a dropped peer that still sends, as the close datagram may have been lost,
// at most once every 250,000 microseconds. Other senders get no answer.
void RelayServer::RemindClosed(PeerId id) {
    const auto peer =
        std::find_if(peers_.rbegin(), peers_.rend(), [&](const Peer& p) { return p.id == id && p.dropped; });
    if (peer == peers_.rend() || now_ - peer->closeSentAt < DefaultResendTimeout) return;
    peer->closeSentAt = now_;
    link_.Send(id, EncodeRelayPacket(RelayClosePacket{peer->closeReason}));
}

} // namespace kit
