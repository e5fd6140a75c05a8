#pragma once

#include "platform/kit/bit_stream.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace sim {

/// The per-mode set-up that the client builds and the mode reads; it travels inside the match configuration as
/// its class name followed by its one field.
class GameRulesExtraData {
public:
    virtual ~GameRulesExtraData() = default;
    /// The name that identifies the class on the wire.
    [[nodiscard]] virtual std::string_view WireName() const = 0;
    /// The class's own field.
    virtual void SerializeUserData(kit::BitStream& stream) = 0;

    /// Writes the class name and the field, or a null name for no extra data; reads them into `data`, leaving it
    /// unchanged for a null name. An unknown name throws std::invalid_argument.
    static void SerializeUserData(kit::BitStream& stream, std::shared_ptr<GameRulesExtraData>& data);
};

/// The extra-data classes: each carries one 32-bit field.
#define SIM_EXTRA_DATA_CLASSES(X)                                                                                      \
    X(DeathmatchExtraData, addBots)                                                                                    \
    X(TeamDeathmatchExtraData, addBots)                                                                                \
    X(LastManStandingExtraData, addBots)                                                                               \
    X(LastTeamStandingExtraData, addBots)                                                                              \
    X(PlayersVsBotsExtraData, botCount)                                                                                \
    X(BotsVsBotsExtraData, botCount)                                                                                   \
    X(BombDefusalExtraData, addBots)

#define SIM_DECLARE_EXTRA_DATA(Class, field)                                                                           \
    class Class final : public GameRulesExtraData {                                                                    \
    public:                                                                                                            \
        static constexpr std::string_view Name = "Skirlane.Simulation." #Class;                                        \
        Class() = default;                                                                                             \
        explicit Class(std::int32_t value) : field(value) {}                                                           \
        std::int32_t field = 0;                                                                                        \
        [[nodiscard]] std::string_view WireName() const override {                                                     \
            return Name;                                                                                               \
        }                                                                                                              \
        void SerializeUserData(kit::BitStream& stream) override {                                                      \
            stream.Serialize(field);                                                                                   \
        }                                                                                                              \
    };
SIM_EXTRA_DATA_CLASSES(SIM_DECLARE_EXTRA_DATA)
#undef SIM_DECLARE_EXTRA_DATA

} // namespace sim
