/*
 * Reads a JSON table of items, rewards, lootboxes, match limits and a countdown into memory and
 * answers lookups from it. LoadFile reads the text and hands it to FromJson, which parses it and
 * builds the one implementation, JsonCatalogue. All parsing happens in that constructor, so a
 * malformed table throws there and no half-filled catalogue reaches a caller. After construction
 * nothing changes, and lookups return copies.
 */
#include "server/backend/catalogue.h"

#include "server/backend/api_error.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace server {

namespace {

class JsonCatalogue final : public Catalogue {
public:
    // The items, rewards, lootboxes and countdown members must be present, as at() throws without
    // them; only match may be left out. The member readers throw ApiError, which is a
    // std::runtime_error, so a loader can catch it as one.
    explicit JsonCatalogue(const boost::json::object& root) {
        for (const auto& item : root.at("items").as_array()) items_.insert(std::string(item.as_string()));
        for (const auto& value : root.at("rewards").as_array()) {
            const auto& object = value.as_object();
            CatalogueReward reward;
            reward.guid = RequireString(object, "guid");
            reward.itemGuid = RequireString(object, "item");
            reward.count = static_cast<std::int32_t>(RequireInt(object, "count"));
            // Without this member the reward keeps the default of 0 medals.
            if (object.contains("unlockMedals"))
                reward.unlockMedals = static_cast<std::int32_t>(RequireInt(object, "unlockMedals"));
            // An absent member means false, while one that is present but not a boolean throws.
            reward.referral = object.contains("referral") && RequireBool(object, "referral");
            // Keyed by guid, so of two rewards with the same guid the later one in the table wins;
            // lootboxes do the same by item.
            rewards_[reward.guid] = reward;
        }
        for (const auto& value : root.at("lootboxes").as_array()) {
            const auto& object = value.as_object();
            CatalogueLootbox box;
            box.itemGuid = RequireString(object, "item");
            box.rolls = static_cast<std::int32_t>(RequireInt(object, "rolls"));
            for (const auto& entry : object.at("entries").as_array()) {
                const auto& e = entry.as_object();
                box.entries.push_back({RequireString(e, "item"), static_cast<std::int32_t>(RequireInt(e, "count")),
                                       static_cast<std::int32_t>(RequireInt(e, "weight"))});
            }
            lootboxes_[box.itemGuid] = box;
        }
        if (const auto* match = root.if_contains("match")) {
            if (!match->is_object()) throw std::runtime_error("The catalogue's match is not an object");
            const auto& m = match->as_object();
            // Clamps before narrowing, so the value fits 32 bits: 5000000 becomes 1048576 and
            // -5000000 becomes -1048576. Once match is present, each of its four members is
            // required.
            const auto field = [&](std::string_view key) {
                return static_cast<std::int32_t>(std::clamp<std::int64_t>(RequireInt(m, key), -(1 << 20), 1 << 20));
            };
            // Filled by position, so the order here must follow the order of the fields in
            // CatalogueMatch.
            match_ =
                CatalogueMatch{field("experience"), field("medals"), field("rankedPoints"), field("rankedPointsLoss")};
        }
        const auto& countdown = root.at("countdown").as_object();
        // Minutes in the table, milliseconds in memory: 240 becomes 14400000.
        intervalMs_ = RequireInt(countdown, "intervalMinutes") * 60'000;
        for (const auto& grant : countdown.at("grants").as_array())
            countdown_.emplace_back(RequireString(grant.as_object(), "item"),
                                    static_cast<std::int32_t>(RequireInt(grant.as_object(), "count")));
    }

    bool IsItem(std::string_view guid) const override { return items_.contains(std::string(guid)); }

    // An unknown guid gives none rather than an error, leaving the refusal to the caller.
    std::optional<CatalogueReward> Reward(std::string_view guid) const override {
        auto found = rewards_.find(std::string(guid));
        if (found == rewards_.end()) return std::nullopt;
        return found->second;
    }

    std::optional<CatalogueLootbox> Lootbox(std::string_view itemGuid) const override {
        auto found = lootboxes_.find(std::string(itemGuid));
        if (found == lootboxes_.end()) return std::nullopt;
        return found->second;
    }

    std::vector<std::pair<std::string, std::int32_t>> CountdownGrant() const override { return countdown_; }
    std::int64_t CountdownIntervalMs() const override { return intervalMs_; }
    std::optional<CatalogueMatch> Match() const override { return match_; }

private:
    std::set<std::string> items_;
    std::map<std::string, CatalogueReward> rewards_;
    std::map<std::string, CatalogueLootbox> lootboxes_;
    std::vector<std::pair<std::string, std::int32_t>> countdown_;
    std::int64_t intervalMs_ = 0;
    std::optional<CatalogueMatch> match_;
};

} // namespace

std::unique_ptr<Catalogue> Catalogue::FromJson(std::string_view json) {
    boost::system::error_code error;
    auto value = boost::json::parse(json, error);
    if (error || !value.is_object()) throw std::runtime_error("The catalogue is not a JSON object");
    // The constructor copies what it needs, so the parsed value may go away on return.
    return std::make_unique<JsonCatalogue>(value.as_object());
}

std::unique_ptr<Catalogue> Catalogue::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("Cannot read the progression catalogue " + file.string());
    std::stringstream text;
    // An empty file gives empty text, which FromJson then refuses as not being a JSON object.
    text << in.rdbuf();
    return FromJson(text.str());
}

} // namespace server
