#pragma once

#include "platform/kit/session/frame_base.h"
#include "platform/kit/session/input_delta_codec.h"
#include "platform/kit/session/tick_inputs.h"

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit {

/// A replay file that cannot be read: the text says where and why.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a replay needs before its first tick.
struct ReplayHeader {
    SessionConfig Config;
    /// The number of the starting frame; the first recorded tick is the one after it.
    std::int32_t InitialTick = 0;
    /// The match configuration as every peer received it.
    std::vector<std::uint8_t> MatchConfig;
    /// The starting frame's snapshot when the session started from one, else empty.
    std::vector<std::uint8_t> Snapshot;
};

/// A recorded match: every tick's inputs with their flags and join data, and the checksums of verified frames.
///
/// The file, little-endian throughout:
///   "SKRL", format version (u16, now 1), then blocks until the end of the file.
///   Each block: body length (u32), CRC-64 of the body (u64), body.
///   The first block is the header: simulation rate (u16), player count (u8), cross-platform checksum (u8),
///   input delay, rollback window, checksum interval and initial tick (i32 each), then the match configuration
///   and the snapshot, each as a u32 length and its bytes.
///   Every later block holds records, each a type byte and its body:
///     1, a tick: its length (u16) and the tick as `InputDeltaCodec` writes it, chained from all-zero inputs;
///        ticks follow one another from the tick after the initial one;
///     2, a checksum: the tick (i32) and the checksum (u64).
/// A block that fails its CRC or ends early makes the whole file unreadable, with the block's byte offset; a file
/// cut between blocks, as a session that died leaves it, reads as the shorter match that it holds.
struct Replay {
    ReplayHeader Header;
    /// Consecutive ticks from `Header.InitialTick + 1`.
    std::vector<TickInputs> Ticks;
    std::map<std::int32_t, std::uint64_t> Checksums;

    /// Throws ReplayError for anything but a whole, undamaged replay.
    [[nodiscard]] static Replay Read(std::span<const std::uint8_t> file);
    [[nodiscard]] static Replay ReadFile(const std::string& path);
};

/// Writes a replay as the match goes; the bytes are complete after every `Bytes` call.
class ReplayWriter {
public:
    explicit ReplayWriter(ReplayHeader header);

    /// Appends the next tick; throws std::invalid_argument when it does not follow the last one.
    void AddTick(const TickInputs& tick);
    void AddChecksum(std::int32_t tick, std::uint64_t checksum);
    /// The file so far; closes the open block of records.
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes();
    /// Writes `Bytes()` to `path`; throws std::runtime_error when the file cannot be written.
    void WriteFile(const std::string& path);

private:
    void CloseBlock();

    InputDeltaCodec codec_;
    std::int32_t nextTick_;
    std::vector<std::uint8_t> file_;
    std::vector<std::uint8_t> open_;
};

} // namespace kit
