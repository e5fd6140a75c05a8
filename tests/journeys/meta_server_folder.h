#pragma once

#include <filesystem>

namespace journey {

/// Fills a server's data folder for the progression journeys: the game's own baked catalogue, so that the
/// server grants what the game offers, and a matchmaker of team matches on one arena, filled with bots, played to
/// five kills rather than thirty.
void WriteTeamMatchServerFolder(const std::filesystem::path& folder);

} // namespace journey
