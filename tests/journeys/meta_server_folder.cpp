/*
 * Writes the JSON settings a journey's server reads from its data folder; the team-match variant
 * goes through the general writer, which also creates the folder, then puts the catalogue beside
 * them.
 */
#include "tests/journeys/meta_server_folder.h"

#include <fstream>
#include <string_view>

namespace journey {

void WriteRemoteConfiguration(const std::filesystem::path& folder, std::string_view matchmaking) {
    std::filesystem::create_directories(folder);
    // The caller's text follows a comma and precedes the closing brace, so it must hold at least
    // one member and no trailing comma. The temporary stream closes the file as this statement
    // ends.
    std::ofstream(folder / "remote_config.json") << R"({
  "anyoneCanPlay": "true",
  "enableTutorial": "true",
  "enableSingleplayer": "true",
  "customGamesEnabled": "true",
  "matchmakingKit": "AllHeroes",
  "matchmakingMaps": "[\"quarry\"]",
  )" << matchmaking << "\n}";
}

void WriteTeamMatchServerFolder(const std::filesystem::path& folder) {
    WriteRemoteConfiguration(folder, R"("matchmakingModeNames": "[\"team-deathmatch\"]",
  "matchmakingFillBots": "6",
  "fillRoomsWithBotsUntilThisManyPlayers": "6",
  "matchmakingMinTime": "4",
  "matchmakingMaxTime": "8",
  "assetOverrides": "{\"mode/team-deathmatch.Settings.playToScore\": \"5\"}")");
    // Two levels up from the binary: /a/bin/game gives /a/content/catalogue.json.
    const std::filesystem::path baked =
        std::filesystem::path(SKIRLANE_GAME_BINARY).parent_path().parent_path() / "content" / "catalogue.json";
    // Throws if the source is absent; overwriting lets a folder be filled twice.
    std::filesystem::copy_file(baked, folder / "catalogue.json", std::filesystem::copy_options::overwrite_existing);
}

} // namespace journey
