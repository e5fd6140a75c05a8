#include "sim/state/runtime_config.h"

namespace sim {

void RuntimeConfig::Serialize(kit::BitStream& stream) {
    stream.Serialize(Seed);
    SerializeLink(stream, Map);
    SerializeLink(stream, SimulationConfig);
    auto flags = static_cast<std::int32_t>(RecordingFlags);
    stream.Serialize(flags);
    RecordingFlags = static_cast<sim::RecordingFlags>(flags);
    SerializeUserData(stream);
}

void RuntimeConfig::SerializeUserData(kit::BitStream& stream) {
    SerializeLink(stream, GameRules);
    SerializeLink(stream, constants);
    GameRulesExtraData::SerializeUserData(stream, gameRulesExtraData);
    stream.Serialize(PlayerCount);
    SerializeLinks(stream, botLoadouts);
}

std::vector<std::uint8_t> RuntimeConfig::ToByteArray(RuntimeConfig& config) {
    auto stream = kit::BitStream::ForWriting(RuntimeRecordCapacity);
    config.Serialize(stream);
    return stream.ToArray();
}

std::shared_ptr<RuntimeConfig> RuntimeConfig::FromByteArray(std::span<const std::uint8_t> data) {
    auto stream = kit::BitStream::ForReading(data);
    auto config = std::make_shared<RuntimeConfig>();
    config->Serialize(stream);
    return config;
}

void RuntimePlayer::SerializeUserData(kit::BitStream& stream) {
    SerializeLink(stream, Template);
    SerializeLinks(stream, abilities);
    stream.Serialize(name);
    bool hasTeam = teamId.has_value();
    stream.Serialize(hasTeam);
    if (!hasTeam) {
        teamId.reset();
        return;
    }
    std::int32_t team = teamId.value_or(0);
    stream.Serialize(team);
    teamId = team;
}

std::vector<std::uint8_t> RuntimePlayer::ToByteArray(RuntimePlayer& player) {
    auto stream = kit::BitStream::ForWriting(RuntimeRecordCapacity);
    player.Serialize(stream);
    return stream.ToArray();
}

std::shared_ptr<RuntimePlayer> RuntimePlayer::FromByteArray(std::span<const std::uint8_t> data) {
    auto stream = kit::BitStream::ForReading(data);
    auto player = std::make_shared<RuntimePlayer>();
    player->Serialize(stream);
    return player;
}

} // namespace sim
