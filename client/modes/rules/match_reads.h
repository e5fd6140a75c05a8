#pragma once

#include "client/match/mode_host.h"
#include "sim/state/asset_types.h"
#include "sim/state/frame.h"
#include "sim/state/game_rules.h"

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <vector>

/// Reads of the predicted frame that the mode presentation shares. Every read is of `sim::Frame::Current`
/// and tolerates its absence: no frame gives no minds, no rules and no local player.
namespace sim {
class BombDefusal;
}
namespace client::MatchReads {

/// The current frame, or null when no match runs.
[[nodiscard]] sim::Frame* Frame();
/// The running mode asset, or null.
[[nodiscard]] sim::GameRulesData* RulesTemplate();
/// The running mode asset when it is a T.
template <class T>
[[nodiscard]] T* Rules() {
    return dynamic_cast<T*>(RulesTemplate());
}
/// The rules state of the current frame, or null.
[[nodiscard]] sim::GameRulesState* State();
/// The client container of the running mode, or null.
[[nodiscard]] GameRulesDataAsset* RulesAsset();

/// Every live mind in slot order.
[[nodiscard]] std::vector<sim::Mind*> Minds();
/// The mind a reference names in the current frame, or null.
[[nodiscard]] sim::Mind* MindOf(sim::EntityRefMind ref);
/// The live hero of a mind, or null.
[[nodiscard]] sim::Character* CharacterOf(const sim::Mind* mind);
/// The mind of a hero, or null.
[[nodiscard]] sim::Mind* MindOf(const sim::Character* character);
/// Health remaining above 0.
[[nodiscard]] bool IsAlive(sim::Character* character);
/// Whether the controller of the mind is the human players' one.
[[nodiscard]] bool IsHuman(const sim::Mind* mind);
/// The first integer of the mind's side: its team index in the team modes.
[[nodiscard]] std::int32_t TeamIndex(const sim::Mind& mind);

/// The host's local mind, or null without a host.
[[nodiscard]] sim::Mind* LocalMind();
/// The local mind, else the focused mind.
[[nodiscard]] sim::Mind* Viewer();
[[nodiscard]] sim::Character* LocalCharacter();
[[nodiscard]] bool LocalIsAlive();
[[nodiscard]] sim::EntityRefMind RefOf(const sim::Mind* mind);

/// The display name of a mind; "" without a host.
[[nodiscard]] std::string MindName(const sim::Mind& mind);
/// The look of the team at `index` of a list of links: white and no name for an index outside the list or
/// an unknown team.
[[nodiscard]] TeamLook TeamAt(const std::vector<sim::TeamDataLink>& teams, std::int32_t index);
/// The team links of the bomb mode's sides, in order.
[[nodiscard]] std::vector<sim::TeamDataLink> TeamLinks(const sim::BombDefusal& rules);
/// The score of team `index` (0 to 3), 0 outside that range.
[[nodiscard]] std::int32_t ScoreOf(const sim::TeamScores& scores, std::int32_t index);

/// Sorts in place keeping equal items in their order (a few minds at most: insertion sort).
template <class T, class Less>
void StableSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}

/// The clock format "{0:D}:{1:D2}" of a whole number of seconds; negative times show as 0:00.
[[nodiscard]] std::string ClockText(std::int64_t seconds);
/// "1st", "2nd", "3rd", else the number and "th".
[[nodiscard]] std::string Ordinal(std::int32_t n);
/// The smallest whole number not below `seconds`, in decimal.
[[nodiscard]] std::string CeilText(float seconds);
/// The text renderer's line-break tags as line breaks.
[[nodiscard]] std::string WithLineBreaks(std::string text);

} // namespace client::MatchReads
