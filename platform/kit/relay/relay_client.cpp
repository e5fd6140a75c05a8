/*
 * Runs the client's side of a match over an unreliable datagram link: it gathers the
 * configuration, turns received ticks into confirmed inputs and reports its own inputs and
 * progress. Advance moves the clock and handles what has arrived, while Flush packs the current
 * state into at most one datagram. Ticks wait in waiting_ until they follow held_ without a gap,
 * are decoded in order and leave through TakeConfirmedTick. Loss is met by repetition: inputs and
 * join data go out again until the relay acknowledges them. Once closed_ is set, arriving
 * datagrams are discarded and Flush sends nothing.
 */
#include "platform/kit/relay/relay_client.h"

#include "platform/kit/log.h"

#include <algorithm>
#include <stdexcept>

namespace kit {

namespace {

// With nothing new to say, Flush still sends after this long, which also repeats whatever was
// lost.
constexpr std::int64_t KeepAliveMicroseconds = 50'000;
// Length of the sliding windows whose minima InputClock uses, so old extremes drop out in time.
constexpr std::size_t ClockSamples = 120;
constexpr std::size_t MaxInputsPerDatagram = 24;
constexpr std::size_t MaxChecksumsPerDatagram = 16;
// Each checksum is put into this many datagrams, against the loss of one.
constexpr int ChecksumRepeats = 2;
/// Confirmed ticks further ahead of the last decoded one than this are not kept.
constexpr std::int32_t MaxWaitingTicks = 2048;
/// Lead added to the input clock for each input that reached the relay late, and the most it adds up to.
constexpr std::int64_t LatePenaltyStep = 4'000;
constexpr std::int64_t MaxLatePenalty = 60'000;
/// Lead always kept on top of the measured jitter.
constexpr std::int64_t BaseMargin = 2'000;

// Keeps the low 32 bits, which wrap after about 71 minutes; unsigned differences stay right across
// the wrap.
std::uint32_t Clock32(std::int64_t now) {
    return static_cast<std::uint32_t>(now);
}

} // namespace

RelayClient::RelayClient(DatagramLink& link, PeerId relay) : link_(link), relay_(relay) {}

std::optional<std::int64_t> RelayClient::RoundTrip() const {
    if (srtt_ < 0) return std::nullopt;
    return srtt_;
}

void RelayClient::Advance(std::int64_t elapsedMicroseconds) {
    // A negative step counts as zero, so the clock never runs backwards.
    now_ += std::max<std::int64_t>(0, elapsedMicroseconds);
    while (auto datagram = link_.Receive()) {
        // The loop keeps draining the link after closing, but handles nothing more.
        if (datagram->Peer != relay_ || closed_) continue;
        try {
            std::visit([this](const auto& packet) { Handle(packet); }, DecodeRelayPacket(datagram->Bytes));
        } catch (const std::exception& e) {
            Log::Warn(Format("Relay client: ignored a malformed datagram ({0})", e.what()));
        }
    }
}

void RelayClient::Handle(const RelayConfigPacket& packet) {
    // Pieces are taken strictly in order: with 1000 bytes held only offset 1000 fits, and repeats
    // or later pieces are dropped. Flush reports the held size as ConfigHave.
    if (configComplete_ || packet.Offset != config_.size()) return;
    if (packet.Total > RelayMaxConfigBytes) {
        closed_ = Format("the relay announced a configuration of {0} bytes", packet.Total);
        Log::Error(Format("Relay client: {0}", *closed_));
        return;
    }
    config_.insert(config_.end(), packet.Bytes.begin(), packet.Bytes.end());
    slot_ = packet.Slot;
    playerCount_ = packet.PlayerCount;
    initialTick_ = packet.InitialTick;
    // Makes the next Flush due at once, so the relay hears of this piece without waiting for the
    // keep-alive.
    lastSent_ = -KeepAliveMicroseconds;
    if (config_.size() < packet.Total) return;
    configComplete_ = true;
    codec_.emplace(playerCount_);
    // Nothing is held yet, so the first tick to decode is initialTick_ + 1.
    held_ = newestSeen_ = inputsHeld_ = initialTick_;
    Log::Info(
        Format("Relay client: player {0} of {1}, configuration of {2} bytes", slot_, playerCount_, config_.size()));
}

void RelayClient::Echo(const RelayEcho& echo) {
    echoTime_ = echo.SendTime;
    echoReceivedAt_ = now_;
    // Zero means there is no time to echo yet, which is why the senders below replace a clock
    // value of 0 with 1.
    if (echo.EchoTime == 0) return;
    // Sent at 1,000, back at 61,000 and held 10,000 by the relay gives 50,000. An impossible echo
    // wraps to a huge value instead of a negative one, and the ten-second limit rejects it.
    const auto rtt = static_cast<std::int64_t>(Clock32(now_) - echo.EchoTime - echo.EchoHold);
    if (rtt < 0 || rtt > 10'000'000) return;
    if (srtt_ < 0) {
        srtt_ = rtt;
        rttVariation_ = rtt / 2;
    } else {
        // The variation is updated first because it needs the old average. With average 80,000,
        // variation 8,000 and a sample of 96,000 they become 10,000 and 82,000.
        rttVariation_ = (3 * rttVariation_ + std::abs(srtt_ - rtt)) / 4;
        srtt_ = (7 * srtt_ + rtt) / 8;
    }
    rtts_.push_back(rtt);
    if (rtts_.size() > ClockSamples) rtts_.pop_front();
}

void RelayClient::Handle(const RelayTicksPacket& packet) {
    if (!codec_ || packet.Ticks.empty() || packet.FirstTick <= initialTick_ ||
        packet.FirstTick > held_ + MaxWaitingTicks)
        return;
    Echo(packet.Echo);
    // Datagrams may arrive out of order, so an older acknowledgement must not lower the mark.
    // Inputs up to and including it need no further sending.
    inputsHeld_ = std::max(inputsHeld_, packet.InputsHeld);
    inputs_.erase(inputs_.begin(), inputs_.upper_bound(inputsHeld_));
    if (packet.LateInputs > late_) {
        // The penalty fades by 1 ms per second: 8,000 is 6,000 after two seconds, and two more
        // late inputs make it 14,000.
        const auto decayed = std::max<std::int64_t>(0, latePenalty_ - (now_ - penaltySince_) / 1000);
        latePenalty_ = std::min(MaxLatePenalty, decayed + LatePenaltyStep * (packet.LateInputs - late_));
        penaltySince_ = now_;
        late_ = packet.LateInputs;
    }
    playerDataAcknowledged_ = packet.PlayerDataAcknowledged;
    if (packet.DivergedTick != 0 && !divergence_) divergence_.emplace(packet.DivergedTick, packet.DivergedExpected);
    const std::int32_t newest = packet.FirstTick + static_cast<std::int32_t>(packet.Ticks.size()) - 1;
    if (newest > newestSeen_) {
        newestSeen_ = newest;
        // Arrival time against the tick's nominal time. Only a new newest tick is sampled, since a
        // repeated one would look late.
        offsets_.push_back(now_ - TickMicroseconds(newest));
        if (offsets_.size() > ClockSamples) offsets_.pop_front();
    }
    for (std::size_t i = 0; i < packet.Ticks.size(); ++i) {
        const std::int32_t tick = packet.FirstTick + static_cast<std::int32_t>(i);
        // Datagrams may repeat ticks; the first copy is kept and ticks already decoded are
        // skipped.
        if (tick > held_ && tick <= held_ + MaxWaitingTicks) waiting_.try_emplace(tick, packet.Ticks[i]);
    }
    DecodeHeld();
}

void RelayClient::Handle(const RelayClosePacket& packet) {
    closed_ = packet.Reason;
    Log::Warn(Format("Relay client: the relay closed the connection: {0}", packet.Reason));
}

void RelayClient::DecodeHeld() {
    // Ticks are taken in only once the configuration has made the codec.
    if (!codec_) return;
    for (auto next = waiting_.find(held_ + 1); next != waiting_.end(); next = waiting_.find(held_ + 1)) {
        try {
            confirmed_.push_back(codec_->Decode(next->second, held_ + 1));
        } catch (const std::exception& e) {
            const std::string reason = Format("the relay sent a malformed tick {0} ({1})", held_ + 1, e.what());
            Log::Error(Format("Relay client: {0}", reason));
            // Decoding cannot step over a bad tick, so the connection ends here.
            closed_ = reason;
            waiting_.clear();
            return;
        }
        waiting_.erase(next);
        ++held_;
    }
}

std::optional<TickInputs> RelayClient::TakeConfirmedTick() {
    if (confirmed_.empty()) return std::nullopt;
    TickInputs tick = std::move(confirmed_.front());
    confirmed_.pop_front();
    return tick;
}

// The match time to produce input for, far enough ahead to reach the relay in time. With now
// 5,000,000, smallest offset 1,000,000, fastest trip 40,000, average 50,000, variation 3,000 and
// no penalty, jitter is 16,000 and the result 4,058,000.
std::optional<std::int64_t> RelayClient::InputClock() const {
    if (offsets_.empty()) return std::nullopt;
    const std::int64_t offset = *std::min_element(offsets_.begin(), offsets_.end());
    const std::int64_t fastest = rtts_.empty() ? 0 : *std::min_element(rtts_.begin(), rtts_.end());
    const std::int64_t jitter = srtt_ < 0 ? 0 : srtt_ - fastest + 2 * rttVariation_;
    const std::int64_t penalty = std::max<std::int64_t>(0, latePenalty_ - (now_ - penaltySince_) / 1000);
    return now_ - offset + fastest + jitter + BaseMargin + penalty;
}

void RelayClient::SendInput(std::int32_t tick, const PlayerInput& input) {
    // The relay already has this tick, so a change would come too late. Until then a second call
    // for a tick replaces the first.
    if (tick <= inputsHeld_) return;
    inputs_[tick] = input;
    newInput_ = true;
}

void RelayClient::SendPlayerData(std::vector<std::uint8_t> data) {
    if (data.size() > MaxPlayerDataBytes) throw std::invalid_argument("relay client: join data too long");
    playerData_ = std::move(data);
    playerDataSequence_ = static_cast<std::uint8_t>(playerDataSequence_ + 1);
    // The sequence is one byte and passes over 0 when it wraps, so 255 is followed by 1.
    if (playerDataSequence_ == 0) playerDataSequence_ = 1;
}

void RelayClient::SendChecksum(std::int32_t tick, std::uint64_t checksum) {
    checksums_.push_back({tick, checksum, ChecksumRepeats});
}

void RelayClient::Leave() {
    if (closed_) return;
    RelayClientPacket packet;
    packet.Echo.SendTime = Clock32(now_) == 0 ? 1u : Clock32(now_);
    packet.Leaving = true;
    const auto bytes = EncodeRelayPacket(packet);
    // Said three times, since a datagram may be lost; the relay acts on the first.
    for (int i = 0; i < 3; ++i) link_.Send(relay_, bytes);
    closed_ = "left the match";
}

std::vector<std::uint8_t> RelayClient::KeepAliveDatagram() const {
    RelayClientPacket packet;
    packet.ConfigComplete = configComplete_;
    packet.ConfigHave = static_cast<std::uint32_t>(config_.size());
    packet.TicksHeld = held_;
    return EncodeRelayPacket(packet);
}

void RelayClient::Flush() {
    if (closed_) return;
    // A full repeat count means the newest checksum has not been sent. Its second copy does not
    // force a datagram but travels with the next one.
    const bool freshChecksum = !checksums_.empty() && checksums_.back().repeats == ChecksumRepeats;
    const bool due = newInput_ || freshChecksum || now_ - lastSent_ >= KeepAliveMicroseconds;
    if (!due) return;
    RelayClientPacket packet;
    packet.Echo = {Clock32(now_) == 0 ? 1u : Clock32(now_), echoTime_, Clock32(now_ - echoReceivedAt_)};
    packet.Ready = ready_ && configComplete_;
    packet.ConfigComplete = configComplete_;
    packet.ConfigHave = static_cast<std::uint32_t>(config_.size());
    packet.TicksHeld = held_;
    // Bit 0 stands for held_ + 2, because held_ + 1 is the tick being waited for. Holding 100 with
    // 102 and 105 waiting sets bits 0 and 3.
    for (std::int32_t bit = 0; bit < 32; ++bit)
        if (waiting_.count(held_ + 2 + bit) != 0) packet.TicksAhead |= 1u << bit;

    // The packet names only its first input tick, so the inputs must be consecutive. Collected
    // newest first, ticks 7, 8, 10, 11 give 11, 10 and stop at the gap.
    std::vector<std::pair<std::int32_t, PlayerInput>> run;
    for (auto it = inputs_.rbegin(); it != inputs_.rend() && run.size() < MaxInputsPerDatagram; ++it) {
        if (!run.empty() && it->first != run.back().first - 1) break;
        run.emplace_back(it->first, it->second);
    }
    if (!run.empty()) {
        packet.FirstInputTick = run.back().first;
        for (auto it = run.rbegin(); it != run.rend(); ++it) packet.Inputs.push_back(it->second);
    }
    for (std::size_t i = 0; i < checksums_.size() && i < MaxChecksumsPerDatagram; ++i)
        packet.Checksums.emplace_back(checksums_[i].tick, checksums_[i].checksum);
    if (playerData_ && playerDataAcknowledged_ != playerDataSequence_) {
        packet.PlayerDataSequence = playerDataSequence_;
        packet.PlayerData = playerData_;
    }
    auto bytes = EncodeRelayPacket(packet);
    // Too large a datagram sheds the older half of its inputs, down to one. If 24 inputs ending at
    // tick 40 become 12, the first tick is 40 - 12 + 1 = 29.
    while (bytes.size() > RelayMaxDatagramBytes && packet.Inputs.size() > 1) {
        packet.Inputs.erase(packet.Inputs.begin(),
                            packet.Inputs.begin() + static_cast<std::ptrdiff_t>(packet.Inputs.size() / 2));
        packet.FirstInputTick = run.front().first - static_cast<std::int32_t>(packet.Inputs.size()) + 1;
        bytes = EncodeRelayPacket(packet);
    }
    // Only the checksums that went into this packet use up a repeat.
    for (std::size_t i = 0; i < packet.Checksums.size(); ++i) --checksums_[i].repeats;
    while (!checksums_.empty() && checksums_.front().repeats <= 0) checksums_.pop_front();
    link_.Send(relay_, bytes);
    lastSent_ = now_;
    newInput_ = false;
}

} // namespace kit
