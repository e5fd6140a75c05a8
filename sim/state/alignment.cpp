/*
 * Builds alignments for the game modes and turns them into hashes and stream data. The factories
 * funnel through one helper that starts from a default payload, writes a single field and marks
 * the result as holding a value. The union has no tag, so hashing and serializing cannot pick the
 * case in use and walk every member in a fixed order instead.
 */
#include "sim/state/alignment.h"

namespace sim {
namespace {

// Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined; a negative
// field converts modulo 2^32.
std::uint32_t Fold(std::uint32_t seed, std::int32_t field) {
    return seed * 31 + static_cast<std::uint32_t>(field);
}

Alignment WithValue(Alignment_Union state) {
    Alignment result;
    result.hasValue = true;
    result.state = state;
    return result;
}

/// An alignment whose payload has `value` written to `field` of the mode's case `mode`.
template <class Case, class Field>
Alignment WithCase(Case Alignment_Union::* mode, Field Case::* field, Field value) {
    // The default constructor fills the whole payload first, so the bytes a one-int case leaves
    // untouched are the same in each result. Team(2) and BombDefusal(2) therefore hold identical
    // bytes and hash alike.
    Alignment_Union state;
    (state.*mode).*field = value;
    return WithValue(state);
}

} // namespace

std::int32_t Alignment_Union::GetHashCode() const {
    std::uint32_t h = 587;
    h = Fold(h, static_cast<std::int32_t>(Fold(547, deathmatch.loyalTo.GetHashCode())));
    h = Fold(h, static_cast<std::int32_t>(Fold(557, lastManStanding.loyalTo.GetHashCode())));
    h = Fold(h, static_cast<std::int32_t>(Fold(563, lastTeamStanding.TeamIdx)));
    h = Fold(h, static_cast<std::int32_t>(Fold(577, static_cast<std::int32_t>(singleplayer.Team))));
    h = Fold(h, static_cast<std::int32_t>(Fold(569, bombDefusal.TeamIdx)));
    h = Fold(h, static_cast<std::int32_t>(Fold(571, team.teamIdx)));
    return static_cast<std::int32_t>(h);
}

void Alignment_Union::Serialize(Alignment_Union* value, kit::BitStream& stream) {
    EntityRefMind::Serialize(&value->deathmatch.loyalTo, stream);
    EntityRefMind::Serialize(&value->lastManStanding.loyalTo, stream);
    stream.Serialize(value->lastTeamStanding.TeamIdx);
    // The enum passes through a plain int, and copying it back keeps whatever value the stream
    // left there.
    auto team = static_cast<std::int32_t>(value->singleplayer.Team);
    stream.Serialize(team);
    value->singleplayer.Team = static_cast<Alignment_Union_Singleplayer_Team>(team);
    stream.Serialize(value->bombDefusal.TeamIdx);
    stream.Serialize(value->team.teamIdx);
}

Alignment Alignment::Deathmatch(EntityRefMind loyalTo) {
    return WithCase(&Alignment_Union::deathmatch, &Alignment_Union_Deathmatch::loyalTo, loyalTo);
}
Alignment Alignment::LastManStanding(EntityRefMind loyalTo) {
    return WithCase(&Alignment_Union::lastManStanding, &Alignment_Union_LastManStanding::loyalTo, loyalTo);
}
Alignment Alignment::LastTeamStanding(std::int32_t teamIdx) {
    return WithCase(&Alignment_Union::lastTeamStanding, &Alignment_Union_LastTeamStanding::TeamIdx, teamIdx);
}
Alignment Alignment::BombDefusal(std::int32_t teamIdx) {
    return WithCase(&Alignment_Union::bombDefusal, &Alignment_Union_BombDefusal::TeamIdx, teamIdx);
}
Alignment Alignment::Team(std::int32_t teamIdx) {
    return WithCase(&Alignment_Union::team, &Alignment_Union_Team::teamIdx, teamIdx);
}
Alignment Alignment::Singleplayer(Alignment_Union_Singleplayer_Team team) {
    return WithCase(&Alignment_Union::singleplayer, &Alignment_Union_Singleplayer::Team, team);
}

std::int32_t Alignment::GetHashCode() const {
    // The flag is folded in before the payload, so with equal payloads a set and an unset
    // alignment hash 31 apart.
    return static_cast<std::int32_t>(Fold(Fold(593, hasValue ? 1 : 0), state.GetHashCode()));
}

void Alignment::Serialize(Alignment* value, kit::BitStream& stream) {
    stream.Serialize(value->hasValue);
    Alignment_Union::Serialize(&value->state, stream);
}

} // namespace sim
