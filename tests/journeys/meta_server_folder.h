#pragma once

#include <filesystem>
#include <string_view>

namespace journey {

/// Writes the remote configuration that every journey's server starts from: the menus all open, every hero, one
/// arena; `matchmaking` adds the mode and the matchmaker's settings, as JSON members.
void WriteRemoteConfiguration(const std::filesystem::path& folder, std::string_view matchmaking);

/// Fills a server's data folder for the progression journeys: the game's own baked catalogue, so that the
/// server grants what the game offers, and a matchmaker of team matches on one arena, filled with bots, played to
/// five kills rather than thirty.
void WriteTeamMatchServerFolder(const std::filesystem::path& folder);

} // namespace journey
