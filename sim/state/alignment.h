#pragma once

#include "sim/state/entity_ref.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace sim {

enum class Alignment_Union_Singleplayer_Team : std::int32_t { Friend = 0, Foe = 1 };

BOOST_DESCRIBE_ENUM(Alignment_Union_Singleplayer_Team, Friend, Foe)

#pragma pack(push, 4)
struct Alignment_Union_Deathmatch {
    EntityRefMind loyalTo;
};
struct Alignment_Union_LastManStanding {
    EntityRefMind loyalTo;
};
struct Alignment_Union_LastTeamStanding {
    std::int32_t TeamIdx = 0;
};
struct Alignment_Union_Singleplayer {
    Alignment_Union_Singleplayer_Team Team{};
};
struct Alignment_Union_BombDefusal {
    std::int32_t TeamIdx = 0;
};
struct Alignment_Union_Team {
    std::int32_t teamIdx = 0;
};

/// The per-mode payload of an alignment; only the mode that wrote it reads it.
union Alignment_Union {
    Alignment_Union_Deathmatch deathmatch;
    Alignment_Union_LastManStanding lastManStanding;
    Alignment_Union_LastTeamStanding lastTeamStanding;
    Alignment_Union_Singleplayer singleplayer;
    Alignment_Union_BombDefusal bombDefusal;
    Alignment_Union_Team team;

    constexpr Alignment_Union() : deathmatch{} {}
    [[nodiscard]] std::int32_t GetHashCode() const;
    /// All six members in turn over the same 8 bytes: eight ints.
    static void Serialize(Alignment_Union* value, kit::BitStream& stream);
};

/// On whose side a mind, a character or a cast object stands: 12 bytes, untagged; the running mode compares it.
struct Alignment {
    bool hasValue = false;
    std::uint8_t _padding[3] = {};
    Alignment_Union state;

    static const Alignment None;
    static Alignment Deathmatch(EntityRefMind loyalTo);
    static Alignment LastManStanding(EntityRefMind loyalTo);
    static Alignment LastTeamStanding(std::int32_t teamIdx);
    static Alignment BombDefusal(std::int32_t teamIdx);
    static Alignment Team(std::int32_t teamIdx);
    static Alignment Singleplayer(Alignment_Union_Singleplayer_Team team);

    [[nodiscard]] std::int32_t GetHashCode() const;
    static void Serialize(Alignment* value, kit::BitStream& stream);
};
#pragma pack(pop)
static_assert(sizeof(Alignment_Union) == 8 && sizeof(Alignment) == 12);

inline const Alignment Alignment::None{};

} // namespace sim
