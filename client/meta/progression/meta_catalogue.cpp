/*
 * Turns the catalogue's JSON text into a MetaCatalogue and answers two lookups on the result. Load
 * reads the file's bytes and hands them to Parse, which walks the "client" object one section at a
 * time. The items must be filled first, because FillItemReward resolves a reward's item against
 * them. Small helpers at the top settle how a missing or mistyped member is treated: a required
 * object or list throws, while an absent text reads as empty.
 */
#include "client/meta/progression/meta_catalogue.h"

#include "client/backend/json_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace client {

namespace {

// An absent key and a value of the wrong kind raise the same error, which names the key. The
// returned reference points into the caller's tree and lives no longer than that tree.
const boost::json::object& ObjectMember(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (!value || !value->is_object())
        throw std::invalid_argument("The catalogue lacks the object " + std::string(key));
    return value->as_object();
}

const boost::json::array& ArrayMember(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (!value || !value->is_array()) throw std::invalid_argument("The catalogue lacks the list " + std::string(key));
    return value->as_array();
}

std::string Text(const boost::json::object& object, std::string_view key) {
    return TextMember(object, key).value_or("");
}

std::int32_t Int(const boost::json::object& object, std::string_view key) {
    return Narrow(IntegerMember(object, key));
}

const boost::json::object& AsObject(const boost::json::value& value) {
    if (!value.is_object()) throw std::invalid_argument("The catalogue holds a list entry that is not an object");
    return value.as_object();
}

// Fills the fields that a road reward and the referral reward share; what only one kind has is set
// by Parse. `items` must already hold the item that the entry names.
template <class T>
void FillItemReward(T& reward, const boost::json::object& entry, const ItemCatalogue& items) {
    reward.guid = Text(entry, "guid");
    reward.name = Text(entry, "name");
    // Without an override the reward is named after its item.
    reward.nameOverride = Text(entry, "nameOverride");
    reward.unlockMedals = Int(entry, "unlockMedals");
    reward.item = items.ItemByGuid(Text(entry, "item"));
    reward.count = Int(entry, "count");
    // A reward shows its item's picture unless it has one of its own.
    reward.visuals = Text(entry, "visuals");
    // A missing "visuals" and a blank one both arrive here as empty text, so both fall back to the
    // item's picture.
    if (reward.visuals.empty()) reward.visuals = reward.item.visuals;
    reward.customView = Text(entry, "customView");
}

} // namespace

// Scans in file order, so the first of two items with the same guid wins.
std::string MetaCatalogue::IconOf(std::string_view itemGuid) const {
    for (const Item& item : items.items)
        if (item.guid == itemGuid) return item.visuals;
    return {};
}

// The pointer refers to an element of `lootboxes`, so changing that vector or destroying the
// catalogue invalidates it.
const LootboxInfo* MetaCatalogue::LootboxByItem(std::string_view itemGuid) const {
    for (const auto& box : lootboxes)
        if (box.itemGuid == itemGuid) return &box;
    return nullptr;
}

MetaCatalogue MetaCatalogue::Parse(std::string_view json) {
    // Owns the parsed tree that the references below point into, so it must stay alive until the
    // end of the function. The catalogue keeps copies of the texts and numbers, not references to
    // the tree.
    const boost::json::object root = ReadJsonObject(json);
    const boost::json::object& client = ObjectMember(root, "client");
    MetaCatalogue catalogue;
    for (const auto& value : ArrayMember(client, "items")) {
        const auto& entry = AsObject(value);
        catalogue.items.items.push_back(
            {Text(entry, "guid"), Text(entry, "name"), Text(entry, "nameOverride"), Text(entry, "visuals")});
    }
    for (const auto& value : ArrayMember(client, "heroes")) {
        const auto& entry = AsObject(value);
        catalogue.items.heroes.push_back(
            {Text(entry, "name"), Text(entry, "requiredItem"), Int(entry, "requiredCount")});
        // A repeated hero name overwrites the class here, while the heroes list above keeps both
        // entries.
        catalogue.heroClasses[Text(entry, "name")] = Text(entry, "heroClass");
    }
    // Rewords errors so that they point at the rewards: a missing list reads "The catalogue's
    // rewards: The catalogue lacks the list victoryRoad". Exceptions of other types pass through
    // unchanged.
    try {
        for (const auto& value : ArrayMember(client, "victoryRoad")) {
            const auto& entry = AsObject(value);
            std::shared_ptr<ItemReward> reward;
            // Any other class name, or none, yields a plain ItemReward. The class fields are set
            // before the pointer is stored as its base type, through which they can no longer be
            // reached directly.
            if (Text(entry, "class") == "ClassReward") {
                auto classReward = std::make_shared<ClassReward>();
                classReward->unlockClass = Text(entry, "unlockClass");
                classReward->classIcon = Text(entry, "classIcon");
                reward = classReward;
            } else {
                reward = std::make_shared<ItemReward>();
            }
            FillItemReward(*reward, entry, catalogue.items);
            catalogue.victoryRoad.rewards.push_back(reward);
        }
        const auto& referral = ObjectMember(client, "referralReward");
        catalogue.referralReward = std::make_shared<ReferralReward>();
        FillItemReward(*catalogue.referralReward, referral, catalogue.items);
        catalogue.referralReward->rewardVisuals = Text(referral, "rewardVisuals");
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(std::string("The catalogue's rewards: ") + error.what());
    }
    // Runs after the loop, once all road rewards are in the list.
    catalogue.victoryRoad.SortByThreshold();
    for (const auto& value : ArrayMember(client, "lootboxes")) {
        const auto& entry = AsObject(value);
        LootboxInfo box{Text(entry, "guid"), Text(entry, "name"), Text(entry, "item"), Int(entry, "rolls"), {}};
        // Each box needs a "drops" list, though it may be empty; a box without one makes the whole
        // parse throw.
        for (const auto& drop : ArrayMember(entry, "drops")) {
            const auto& d = AsObject(drop);
            box.drops.push_back({Text(d, "item"), Int(d, "count"), Int(d, "weight")});
        }
        catalogue.lootboxes.push_back(std::move(box));
    }
    const auto& free = ObjectMember(client, "freeBox");
    // Replaces the whole struct, so the interval comes from the file and the default of 240
    // minutes does not survive.
    catalogue.freeBox = {Text(free, "name"), Text(free, "item"), Int(free, "intervalMinutes")};
    for (const auto& value : ArrayMember(client, "tiers")) {
        const auto& entry = AsObject(value);
        RanksAndTiers::TierMeta tier;
        tier.tier = Text(entry, "tier");
        // Stored as read, but the loop below counts at least one rank: a count of 0 still gives
        // "rank_1", and 3 gives "rank_1" to "rank_3".
        tier.rankCount = Int(entry, "rankCount");
        tier.rankedPointsPerRank = Int(entry, "rankedPointsPerRank");
        tier.tierView = Text(entry, "tierView");
        // Every tier marks its ranks alike: rank r (from 0) shows r + 1 stars.
        for (std::int32_t rank = 0; rank < std::max(tier.rankCount, 1); ++rank)
            tier.rankViews.push_back("rank_" + std::to_string(rank + 1));
        catalogue.tiers.tiers.push_back(std::move(tier));
    }
    // Entries that are not strings are skipped, unlike the object lists above, where a wrong entry
    // throws.
    for (const auto& value : ArrayMember(client, "quickChat"))
        if (value.is_string()) catalogue.quickChatPhrases.emplace_back(value.as_string());
    for (const auto& [name, value] : ObjectMember(client, "wordLists")) {
        if (!value.is_array()) continue;
        // Creates the entry even when the array holds no strings, so MetaContent::WordList then
        // finds an empty list instead of returning null.
        auto& words = catalogue.wordLists[std::string(name)];
        for (const auto& word : value.as_array())
            if (word.is_string()) words.emplace_back(word.as_string());
    }
    // The only optional section: without it the map stays empty. Once it is present, though, an
    // entry that is not an object still throws.
    if (const auto* tutorials = client.if_contains("tutorials"); tutorials && tutorials->is_object())
        for (const auto& [name, value] : tutorials->as_object()) {
            const auto& entry = AsObject(value);
            catalogue.tutorials[std::string(name)] = {Text(entry, "map"), Text(entry, "rules"), Text(entry, "hero"),
                                                      Int(entry, "botCount")};
        }
    return catalogue;
}

MetaCatalogue MetaCatalogue::Load(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the catalogue " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

} // namespace client
