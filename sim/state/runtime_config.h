#pragma once

#include "platform/kit/assets/map.h"
#include "platform/kit/bit_stream.h"
#include "sim/state/asset_ref.h"
#include "sim/state/game_rules_extra_data.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

class AbilityData;
class CharacterData;
class ExtraConstants;
class GameRulesData;
class SimulationConfig;

enum class RecordingFlags : std::int32_t { None = 0, Input = 1, Checksums = 2, Default = 3, All = 255 };

/// Buffers of the byte forms of the configuration and of join data.
inline constexpr std::size_t RuntimeRecordCapacity = 1024;

/// The match configuration: built by the client that starts the session, the same bytes on every peer, shared by
/// every frame of the match.
class RuntimeConfig {
public:
    Link<GameRulesData> GameRules;
    Link<ExtraConstants> constants;
    std::shared_ptr<GameRulesExtraData> gameRulesExtraData;
    std::int32_t PlayerCount = 0;
    std::vector<Link<CharacterData>> botLoadouts;
    std::int32_t Seed = 0;
    Link<kit::Map> Map;
    Link<sim::SimulationConfig> SimulationConfig;
    sim::RecordingFlags RecordingFlags = RecordingFlags::None;

    /// The whole configuration; reading appends to `botLoadouts`.
    void Serialize(kit::BitStream& stream);
    /// The part after the fixed fields.
    void SerializeUserData(kit::BitStream& stream);

    /// Throws std::out_of_range when the form exceeds 1,024 bytes.
    static std::vector<std::uint8_t> ToByteArray(RuntimeConfig& config);
    /// Throws std::out_of_range for truncated data and std::invalid_argument for unknown extra data.
    static std::shared_ptr<RuntimeConfig> FromByteArray(std::span<const std::uint8_t> data);
};

/// One player's join data: sent once the session has started and decoded by every peer in the tick it arrives.
class RuntimePlayer {
public:
    Link<CharacterData> Template;
    std::vector<Link<AbilityData>> abilities;
    std::optional<std::string> name;
    std::optional<std::int32_t> teamId;

    void Serialize(kit::BitStream& stream) { SerializeUserData(stream); }
    void SerializeUserData(kit::BitStream& stream);
    /// A new record with its own list holding the same links.
    [[nodiscard]] std::shared_ptr<RuntimePlayer> Clone() const { return std::make_shared<RuntimePlayer>(*this); }

    static std::vector<std::uint8_t> ToByteArray(RuntimePlayer& player);
    static std::shared_ptr<RuntimePlayer> FromByteArray(std::span<const std::uint8_t> data);
};

/// A link's GUID as a string of the bit stream.
template <class X>
void SerializeLink(kit::BitStream& stream, Link<X>& link) {
    stream.Serialize(link.Guid);
}

/// A count then each link; reading appends.
template <class X>
void SerializeLinks(kit::BitStream& stream, std::vector<Link<X>>& links) {
    auto count = static_cast<std::int32_t>(links.size());
    stream.SerializeCount(count, 1);
    if (stream.Writing()) {
        for (auto& link : links) SerializeLink(stream, link);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) SerializeLink(stream, links.emplace_back());
}

} // namespace sim
