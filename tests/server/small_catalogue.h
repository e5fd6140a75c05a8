#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

namespace servertest {

/// A small progression table whose rewards the server's and the backend's tests know by name: a free rookie box,
/// coins at 50 medals, a hero token at 150, a referral reward and one lootbox; one match pays at most 80 experience,
/// 20 medals and 12 ranked points, and takes at most 10.
inline constexpr std::string_view SmallCatalogue = R"({
  "items": ["coins", "rookie_box", "hero_token_mage", "hero_token_tank", "hero_token_rogue"],
  "rewards": [
    {"guid": "reward_rookie", "item": "rookie_box", "count": 1, "unlockMedals": 0},
    {"guid": "reward_coins_50", "item": "coins", "count": 50, "unlockMedals": 50},
    {"guid": "reward_mage", "item": "hero_token_mage", "count": 1, "unlockMedals": 150},
    {"guid": "reward_referral", "item": "hero_token_rogue", "count": 1, "referral": true}
  ],
  "lootboxes": [
    {"item": "rookie_box", "rolls": 2, "entries": [
      {"item": "coins", "count": 20, "weight": 6},
      {"item": "hero_token_mage", "count": 1, "weight": 2},
      {"item": "hero_token_tank", "count": 1, "weight": 2}
    ]}
  ],
  "countdown": {"intervalMinutes": 240, "grants": [{"item": "rookie_box", "count": 1}]},
  "match": {"experience": 80, "medals": 20, "rankedPoints": 12, "rankedPointsLoss": -10}
})";

/// Puts the small table into `dataDir` as its `catalogue.json`, unless the folder has a table already.
inline void WriteSmallCatalogue(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    if (!std::filesystem::exists(dataDir / "catalogue.json"))
        std::ofstream(dataDir / "catalogue.json") << SmallCatalogue;
}

/// `dataDir`, once the small table is in it: for a server started on that folder.
inline std::filesystem::path WithSmallCatalogue(const std::filesystem::path& dataDir) {
    WriteSmallCatalogue(dataDir);
    return dataDir;
}

} // namespace servertest
