/*
 * Carries a match's optional extra data over a bit stream as a nullable class name followed by
 * that class's own field, building the object to fill from the name when reading.
 */
#include "sim/state/game_rules_extra_data.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace sim {
namespace {

std::shared_ptr<GameRulesExtraData> Make(std::string_view name) {
#define SIM_MAKE_EXTRA_DATA(Class, field)                                                                              \
    if (name == Class::Name) return std::make_shared<Class>();
    SIM_EXTRA_DATA_CLASSES(SIM_MAKE_EXTRA_DATA)
#undef SIM_MAKE_EXTRA_DATA
    throw std::invalid_argument("Unknown game rules extra data: " + std::string(name));
}

} // namespace

void GameRulesExtraData::SerializeUserData(kit::BitStream& stream, std::shared_ptr<GameRulesExtraData>& data) {
    if (stream.Writing()) {
        std::optional<std::string> name;
        if (data) name = std::string(data->WireName());
        stream.Serialize(name);
        if (data) data->SerializeUserData(stream);
        return;
    }
    std::optional<std::string> name;
    stream.Serialize(name);
    if (!name) return;
    auto read = Make(*name);
    read->SerializeUserData(stream);
    // `data` is replaced last, so a throw for an unknown name or while reading the field leaves
    // the caller's old object in place.
    data = std::move(read);
}

} // namespace sim
