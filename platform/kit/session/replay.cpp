/*
 * Turns a match into a sequence of checksummed blocks and back. The writer collects records in
 * open_ and moves them to file_ as one block when enough have gathered or when the bytes are asked
 * for; the reader checks each block's CRC before it parses the body. One InputDeltaCodec runs
 * through the whole file on either side, so blocks cannot be read alone, skipped or reordered. The
 * first block sets the player count that this codec needs, which is why it has to be the header.
 */
#include "platform/kit/session/replay.h"

#include "platform/kit/byte_stream.h"
#include "platform/kit/crc64.h"
#include "platform/kit/log.h"

#include <array>
#include <fstream>
#include <iterator>

namespace kit {

namespace {

constexpr std::array<std::uint8_t, 4> Magic{'S', 'K', 'R', 'L'};
constexpr std::uint16_t FormatVersion = 1;
// Four bytes of length and eight of CRC, as PutBlock writes them.
constexpr std::size_t BlockHeaderBytes = 12;
constexpr std::uint8_t TickRecord = 1;
constexpr std::uint8_t ChecksumRecord = 2;
constexpr std::size_t MaxBlockBytes = 1u << 26;

void PutBlock(std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& body) {
    auto stream = ByteStream::ForWriting();
    auto length = static_cast<std::uint32_t>(body.size());
    auto crc = Crc64(body);
    stream.Serialize(length);
    stream.Serialize(crc);
    file.insert(file.end(), stream.Bytes().begin(), stream.Bytes().end());
    file.insert(file.end(), body.begin(), body.end());
}

// Serves both directions, so the order of these calls is the file layout. The checks below the
// Writing test apply to a header just read; when writing, the codec's constructor has already
// refused a bad player count.
void SerializeHeader(ByteStream& stream, ReplayHeader& header) {
    auto rate = static_cast<std::uint16_t>(SimulationRate);
    auto players = static_cast<std::uint8_t>(header.Config.PlayerCount);
    std::uint8_t crossPlatform = header.Config.ChecksumCrossPlatformDeterminism ? 1 : 0;
    stream.Serialize(rate);
    stream.Serialize(players);
    stream.Serialize(crossPlatform);
    stream.Serialize(header.Config.InputDelayTicks);
    stream.Serialize(header.Config.RollbackWindow);
    stream.Serialize(header.Config.ChecksumInterval);
    stream.Serialize(header.InitialTick);
    stream.Serialize(header.MatchConfig, MaxBlockBytes);
    stream.Serialize(header.Snapshot, MaxBlockBytes);
    if (stream.Writing()) return;
    if (rate != SimulationRate) throw std::invalid_argument(Format("simulation rate {0} is not supported", rate));
    if (players < 1 || players > MaxPlayers) throw std::invalid_argument(Format("player count {0}", players));
    header.Config.PlayerCount = players;
    header.Config.ChecksumCrossPlatformDeterminism = crossPlatform != 0;
}

void ReadRecords(std::span<const std::uint8_t> body, InputDeltaCodec& codec, Replay& replay) {
    auto stream = ByteStream::ForReading(body);
    while (!stream.AtEnd()) {
        std::uint8_t type = 0;
        stream.Serialize(type);
        if (type == TickRecord) {
            std::uint16_t length = 0;
            stream.Serialize(length);
            if (length > stream.Remaining()) throw std::out_of_range("tick beyond the block");
            // The codec reads the tick straight from the body, so the copy into skip serves only
            // to move the stream past those bytes.
            const auto at = body.subspan(stream.Position(), length);
            std::vector<std::uint8_t> skip(length);
            if (length != 0) stream.SerializeRaw(skip);
            // Tick numbers are not stored but counted: with initial tick 100 and three ticks
            // already read, the next one is 104.
            const auto tick = replay.Header.InitialTick + 1 + static_cast<std::int32_t>(replay.Ticks.size());
            replay.Ticks.push_back(codec.Decode(at, tick));
        } else if (type == ChecksumRecord) {
            std::int32_t tick = 0;
            std::uint64_t checksum = 0;
            stream.Serialize(tick);
            stream.Serialize(checksum);
            // A later record for the same tick replaces the earlier one.
            replay.Checksums[tick] = checksum;
        } else {
            throw std::invalid_argument(Format("unknown record type {0}", type));
        }
    }
}

} // namespace

Replay Replay::Read(std::span<const std::uint8_t> file) {
    if (file.size() < Magic.size() + 2 || !std::equal(Magic.begin(), Magic.end(), file.begin()))
        throw ReplayError("replay: not a replay file");
    // The low byte comes first, so the bytes 1 and 0 give version 1.
    const auto version = static_cast<std::uint16_t>(file[4] | (file[5] << 8));
    if (version != FormatVersion) throw ReplayError(Format("replay: format version {0} is not supported", version));
    Replay replay;
    std::optional<InputDeltaCodec> codec;
    std::size_t at = Magic.size() + 2;
    while (at < file.size()) {
        if (file.size() - at < BlockHeaderBytes)
            throw ReplayError(Format("replay: file ends inside the block at byte {0}", at));
        auto head = ByteStream::ForReading(file.subspan(at, BlockHeaderBytes));
        std::uint32_t length = 0;
        std::uint64_t crc = 0;
        head.Serialize(length);
        head.Serialize(crc);
        // The subtraction cannot wrap, because the check above made sure that a whole block header
        // is left.
        if (length > file.size() - at - BlockHeaderBytes)
            throw ReplayError(Format("replay: file ends inside the block at byte {0}", at));
        const auto body = file.subspan(at + BlockHeaderBytes, length);
        if (Crc64(body) != crc) throw ReplayError(Format("replay: the block at byte {0} is damaged", at));
        try {
            // The codec outlives the loop's turns, since the first tick of a block is a difference
            // from the last tick of the block before.
            if (!codec) {
                auto stream = ByteStream::ForReading(body);
                SerializeHeader(stream, replay.Header);
                codec.emplace(replay.Header.Config.PlayerCount);
            } else {
                ReadRecords(body, *codec, replay);
            }
        } catch (const std::exception& e) {
            throw ReplayError(Format("replay: the block at byte {0} is malformed: {1}", at, e.what()));
        }
        at += BlockHeaderBytes + length;
    }
    if (!codec) throw ReplayError("replay: the file has no header");
    return replay;
}

Replay Replay::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(Format("replay: cannot open {0}", path));
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Read(bytes);
}

// The header becomes a block of its own at once, so even a recording without a single tick reads
// back as a valid, empty match.
ReplayWriter::ReplayWriter(ReplayHeader header) : codec_(header.Config.PlayerCount), nextTick_(header.InitialTick + 1) {
    file_.assign(Magic.begin(), Magic.end());
    file_.push_back(static_cast<std::uint8_t>(FormatVersion & 0xFF));
    file_.push_back(static_cast<std::uint8_t>(FormatVersion >> 8));
    auto stream = ByteStream::ForWriting();
    SerializeHeader(stream, header);
    PutBlock(file_, stream.Bytes());
}

void ReplayWriter::AddTick(const TickInputs& tick) {
    // The file holds no tick numbers, so a gap or a repeat let through here would silently
    // renumber every tick after it.
    if (tick.Tick != nextTick_)
        throw std::invalid_argument(Format("replay: tick {0} recorded where {1} was due", tick.Tick, nextTick_));
    const auto bytes = codec_.Encode(tick);
    auto stream = ByteStream::ForWriting();
    // A copy that can be changed, because Serialize takes its argument by reference for reading as
    // well as writing.
    auto type = TickRecord;
    auto length = static_cast<std::uint16_t>(bytes.size());
    stream.Serialize(type);
    stream.Serialize(length);
    open_.insert(open_.end(), stream.Bytes().begin(), stream.Bytes().end());
    open_.insert(open_.end(), bytes.begin(), bytes.end());
    ++nextTick_;
    // Blocks close only between records. A checksum never closes one itself; it waits for the next
    // tick or for Bytes.
    if (open_.size() >= 64 * 1024) CloseBlock();
}

void ReplayWriter::AddChecksum(std::int32_t tick, std::uint64_t checksum) {
    auto stream = ByteStream::ForWriting();
    auto type = ChecksumRecord;
    stream.Serialize(type);
    stream.Serialize(tick);
    stream.Serialize(checksum);
    open_.insert(open_.end(), stream.Bytes().begin(), stream.Bytes().end());
}

// Leaves the codec's state alone, so closing early, as each Bytes call does, costs 12 more bytes
// but changes nothing in what the reader gets.
void ReplayWriter::CloseBlock() {
    if (open_.empty()) return;
    PutBlock(file_, open_);
    open_.clear();
}

// The reference shows the writer's own buffer, which grows when a later block closes.
const std::vector<std::uint8_t>& ReplayWriter::Bytes() {
    CloseBlock();
    return file_;
}

void ReplayWriter::WriteFile(const std::string& path) {
    const auto& bytes = Bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(Format("replay: cannot write {0}", path));
}

} // namespace kit
