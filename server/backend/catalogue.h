#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// A victory-road reward: collected once, granting `count` of `itemGuid`, unlocked by a medal count or,
/// for the referral reward, by having referred another player.
struct CatalogueReward {
    std::string guid;
    std::string itemGuid;
    std::int32_t count = 1;
    std::int32_t unlockMedals = 0;
    bool referral = false;
};

/// One possible content of a lootbox, drawn with probability weight / total weight.
struct LootboxEntry {
    std::string itemGuid;
    std::int32_t count = 1;
    std::int32_t weight = 1;
};

struct CatalogueLootbox {
    std::string itemGuid;
    /// How many draws one opening makes.
    std::int32_t rolls = 1;
    std::vector<LootboxEntry> entries;
};

/// The most experience, medals and ranked points, and the least ranked points, that one match's result pays
/// before the live bonuses: the largest of every mode's reward tables.
struct CatalogueMatch {
    std::int32_t experience = 0;
    std::int32_t medals = 0;
    std::int32_t rankedPoints = 0;
    std::int32_t rankedPointsLoss = 0;
};

/// The rewards, lootboxes and items that client and server share: the game's baked `catalogue.json`, or a
/// data folder's own table in the same form.
class Catalogue {
public:
    virtual ~Catalogue() = default;

    [[nodiscard]] virtual bool IsItem(std::string_view guid) const = 0;
    [[nodiscard]] virtual std::optional<CatalogueReward> Reward(std::string_view guid) const = 0;
    [[nodiscard]] virtual std::optional<CatalogueLootbox> Lootbox(std::string_view itemGuid) const = 0;
    /// What the countdown reward grants, and how long until the next one (milliseconds).
    [[nodiscard]] virtual std::vector<std::pair<std::string, std::int32_t>> CountdownGrant() const = 0;
    [[nodiscard]] virtual std::int64_t CountdownIntervalMs() const = 0;
    /// What one match pays at most; none for a table without it, whose reports keep only the fixed caps.
    [[nodiscard]] virtual std::optional<CatalogueMatch> Match() const = 0;

    /// The table of `file` (JSON form in docs/protocol.md), which must exist (std::runtime_error otherwise).
    static std::unique_ptr<Catalogue> LoadFile(const std::filesystem::path& file);
    /// A table from its JSON text; std::runtime_error when it is not one.
    static std::unique_ptr<Catalogue> FromJson(std::string_view json);
};

} // namespace server
