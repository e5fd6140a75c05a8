/*
 * Turns the match configuration and a player's join data into bytes and back. One routine per
 * record serves both directions: the stream decides whether a call writes the field or overwrites
 * it. The order of the calls is therefore the byte format, and all peers must agree on it.
 */
#include "sim/state/runtime_config.h"

namespace sim {
namespace {

/// A record's bytes as the session carries them, and a record read back from them.
template <class Record>
std::vector<std::uint8_t> ToBytes(Record& record) {
    auto stream = kit::BitStream::ForWriting(RuntimeRecordCapacity);
    record.Serialize(stream);
    return stream.ToArray();
}
template <class Record>
std::shared_ptr<Record> FromBytes(std::span<const std::uint8_t> data) {
    auto stream = kit::BitStream::ForReading(data);
    // Reading starts from a fresh record, whose empty lists matter because links are appended to
    // them.
    auto record = std::make_shared<Record>();
    record->Serialize(stream);
    return record;
}

} // namespace

void RuntimeConfig::Serialize(kit::BitStream& stream) {
    stream.Serialize(Seed);
    SerializeLink(stream, Map);
    SerializeLink(stream, SimulationConfig);
    // The enum passes through a plain integer, which a reading stream overwrites before it is cast
    // back.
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
    return ToBytes(config);
}

std::shared_ptr<RuntimeConfig> RuntimeConfig::FromByteArray(std::span<const std::uint8_t> data) {
    return FromBytes<RuntimeConfig>(data);
}

void RuntimePlayer::SerializeUserData(kit::BitStream& stream) {
    SerializeLink(stream, Template);
    SerializeLinks(stream, abilities);
    stream.Serialize(name);
    // When reading, the stream replaces this flag, and false clears a team the record already
    // held.
    bool hasTeam = teamId.has_value();
    stream.Serialize(hasTeam);
    if (!hasTeam) {
        teamId.reset();
        return;
    }
    // When reading, 0 only fills the variable until the stream overwrites it.
    std::int32_t team = teamId.value_or(0);
    stream.Serialize(team);
    teamId = team;
}

std::vector<std::uint8_t> RuntimePlayer::ToByteArray(RuntimePlayer& player) {
    return ToBytes(player);
}

std::shared_ptr<RuntimePlayer> RuntimePlayer::FromByteArray(std::span<const std::uint8_t> data) {
    return FromBytes<RuntimePlayer>(data);
}

} // namespace sim
