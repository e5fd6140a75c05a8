#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kit {

class EventFilter;

/// Ticks a second of every session.
inline constexpr int SimulationRate = 60;
/// Most players in one session.
inline constexpr int MaxPlayers = 12;
/// Bytes of one player's input in one tick; the game gives them their meaning.
inline constexpr int InputBytes = 64;

/// What the session says of one player's input in one tick.
enum InputFlags : std::uint8_t {
    InputRepeatable = 1,       ///< May be repeated as the prediction of later ticks.
    InputPlayerNotPresent = 2, ///< The player's peer has not loaded the match, or left it; the bytes are zero.
    InputReplacedByServer = 4, ///< The player's input came late: the relay repeated its last repeatable one.
};

/// What every frame of a session shares: the number of player slots and the checksum mode.
struct SessionConfig {
    std::int32_t PlayerCount = 1;
    /// The checksum is then the CRC-64 of the serialized frame rather than of its raw memory.
    bool ChecksumCrossPlatformDeterminism = false;
    /// Ticks that inputs are sent ahead of their tick, to hide latency.
    std::int32_t InputDelayTicks = 2;
    /// Most ticks that prediction may run ahead of the verified frame.
    std::int32_t RollbackWindow = 30;
    /// Verified frames are checksummed, compared and recorded every this many ticks.
    std::int32_t ChecksumInterval = 1;
};

/// One player's input for one tick, with its flags.
struct PlayerInput {
    std::array<std::uint8_t, InputBytes> Bytes{};
    std::uint8_t Flags = 0;

    friend bool operator==(const PlayerInput&, const PlayerInput&) = default;
};

/// The kit's part of a frame: its number, whether it is verified, and what the session delivered for the tick
/// being simulated. The game derives its frame from this class and owns all game state.
class FrameBase {
public:
    virtual ~FrameBase() = default;

    std::int32_t Number = 0;
    bool IsVerified = false;
    /// Set while a predicted tick is simulated when it reaches an effect that the game applies on verified frames
    /// alone and that a verified frame would apply here (a death, say): the verified frame of the same tick may then
    /// differ from this prediction even with the same inputs. The session clears it before every tick it simulates.
    /// It sits beside `IsVerified`, in what was padding, so that the games' frames keep their layout.
    bool SkippedVerifiedEffect = false;
    /// This tick's inputs, one per player slot of the session.
    std::array<PlayerInput, MaxPlayers> Inputs{};
    /// Join data that arrived for a player in this tick; empty for everyone else.
    std::array<std::optional<std::vector<std::uint8_t>>, MaxPlayers> DeliveredPlayerData{};

    [[nodiscard]] bool IsPredicted() const { return !IsVerified; }
    /// Called by the game where a verified frame would apply an effect that this frame, being predicted, leaves out;
    /// it changes no state.
    void SkipVerifiedEffect() {
        if (!IsVerified) SkippedVerifiedEffect = true;
    }

    /// Checksum of the game state, equal on every peer that computed the same state.
    [[nodiscard]] virtual std::uint64_t CalculateChecksum() = 0;
    /// Makes this frame an exact copy of `other`'s game state, number and status.
    virtual void CopyFrom(const FrameBase& other) = 0;
    /// The game state as bytes that `Deserialize` accepts on any peer and processor.
    [[nodiscard]] virtual std::vector<std::uint8_t> Serialize() = 0;
    /// Replaces the game state by a snapshot; throws and leaves the frame as it was when the snapshot is bad.
    virtual void Deserialize(std::span<const std::uint8_t> snapshot) = 0;

protected:
    /// Copies the kit's part of a frame; derived `CopyFrom`s call it.
    void CopyBaseFrom(const FrameBase& other) {
        Number = other.Number;
        IsVerified = other.IsVerified;
        Inputs = other.Inputs;
    }
};

/// The game's side of a session: how to build a frame and how to simulate one tick. The session calls these on
/// one thread, with the tick's inputs and delivered join data already written into the frame.
class Simulation {
public:
    virtual ~Simulation() = default;

    /// A new frame of this match; every frame of a session comes from here.
    [[nodiscard]] virtual std::unique_ptr<FrameBase> CreateFrame() = 0;
    /// Runs once on the starting frame, before its first tick (not when starting from a snapshot).
    virtual void InitializeFrame(FrameBase& frame) = 0;
    /// Advances `frame` by one tick. Errors inside are the game's to catch; one that escapes ends the session.
    virtual void SimulateTick(FrameBase& frame) = 0;
    /// After each simulated tick, verified or predicted (and once after `InitializeFrame`), so that the game can
    /// walk the events of the tick and hand to the view those that `events` lets through.
    virtual void AfterTick(FrameBase& frame, EventFilter& events) {
        (void)frame;
        (void)events;
    }
};

} // namespace kit
