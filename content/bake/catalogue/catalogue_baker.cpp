/*
 * Bakes YAML asset lists into one JSON catalogue and refuses content that breaks the progression's
 * rules. BakeCatalogue loads the files and hands their assets to Baker::Add, which sorts them by
 * class; Baker::Bake then writes the bare rules at the root and the data with names and visuals
 * under "client". Its steps share guid sets, hero rules and road grants, so their order matters:
 * items come first and the road check last. When a modes file is given, MatchRewards adds the
 * payout limits under "match".
 */
#include "content/bake/catalogue/catalogue_baker.h"

#include <boost/json.hpp>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace bake {

namespace {

// Highest threshold, in medals, that the first reward of the sorted road may have; exactly 50
// passes.
constexpr int FirstRewardMostMedals = 50;

// An asset with the name of the file it came from, kept together so that an error found late in
// the bake can still say where to look. Copies are cheap, as a YAML::Node is a handle to shared
// data.
struct Source {
    std::string file;
    YAML::Node asset;
};

[[noreturn]] void Fail(const Source& source, const std::string& what) {
    // Both fallbacks matter, since this also reports assets whose guid is missing or is a list or
    // map; without them the lookup itself could throw and hide the real message.
    const std::string guid = source.asset["guid"] ? source.asset["guid"].as<std::string>("?") : "?";
    throw CatalogueError(source.file + ": asset " + guid + ": " + what);
}

// Reads a text. "Required" means that the key is present, so an explicit "" passes; a missing
// optional key gives an empty string. A key with nothing after it is a YAML null, not a scalar,
// and fails even when optional.
std::string Text(const Source& source, const YAML::Node& node, const char* key, bool required = true) {
    const YAML::Node value = node[key];
    if (!value) {
        if (required) Fail(source, std::string("missing ") + key);
        return {};
    }
    if (!value.IsScalar()) Fail(source, std::string(key) + " is not a text");
    return value.as<std::string>();
}

// Reads a whole number; `fallback` counts only when the key is missing and not required. A value
// that is present must convert in full, so 2.5 is an error and never becomes 2 or the fallback.
std::int64_t Int(const Source& source, const YAML::Node& node, const char* key, std::int64_t fallback,
                 bool required = false) {
    const YAML::Node value = node[key];
    if (!value) {
        if (required) Fail(source, std::string("missing ") + key);
        return fallback;
    }
    try {
        return value.as<std::int64_t>();
    } catch (const YAML::Exception&) {
        Fail(source, std::string(key) + " is not a whole number");
    }
}

// Collects the assets, then bakes them. All Add calls come before Bake, and one Baker bakes once:
// reward guids stay in guids_, so a second Bake would report them as used twice.
class Baker {
public:
    void Add(const Source& source) {
        const std::string cls = Text(source, source.asset, "class");
        const std::string guid = Text(source, source.asset, "guid");
        // One set covers the assets of all files, whatever their class, and BakeRewards later adds
        // the road's reward guids to it.
        if (!guids_.insert(guid).second) Fail(source, "the guid is used twice");
        if (cls == "Item")
            items_.push_back(source);
        else if (cls == "HeroUnlocks")
            heroes_ = source;
        else if (cls == "RewardsList")
            road_ = source;
        else if (cls == "ReferralReward")
            referral_ = source;
        else if (cls == "Lootbox")
            boxes_.push_back(source);
        else if (cls == "LootboxCountdown")
            countdown_ = source;
        else if (cls == "RanksAndTiers")
            tiers_ = source;
        else if (cls == "QuickChatPhrases")
            phrases_ = source;
        else if (cls == "WordList")
            words_.push_back(source);
        else if (cls == "TutorialScenario")
            tutorials_.push_back(source);
        else
            Fail(source, "unknown class " + cls);
    }

    std::string Bake() {
        // Checked up front because the optionals are dereferenced below. Items, boxes, word lists
        // and tutorials are not checked here, as they are lists that may hold several assets.
        if (!heroes_ || !road_ || !referral_ || !countdown_ || !tiers_ || !phrases_)
            throw CatalogueError("The progression needs HeroUnlocks, RewardsList, ReferralReward, "
                                 "LootboxCountdown, RanksAndTiers and QuickChatPhrases");
        boost::json::object root;
        boost::json::object client;
        // Must run first: it fills itemGuids_, against which the hero, reward and box steps check
        // their references.
        BakeItems(root, client);
        BakeHeroes(client, *heroes_);
        BakeRewards(root, client, *road_, *referral_);
        BakeBoxes(root, client, *countdown_);
        BakeTiers(client, *tiers_);
        BakeTexts(client, *phrases_);
        // Needs heroRules_ from BakeHeroes and roadGrants_ from BakeRewards, so it follows both.
        CheckRoad(*road_);
        root["client"] = std::move(client);
        return boost::json::serialize(root);
    }

private:
    // What CheckRoad needs to know of a hero: `count` pieces of `item` unlock it, and a count of 0
    // asks for nothing.
    struct HeroRule {
        std::string name;
        std::string item;
        std::int64_t count = 0;
    };

    // Guards references between assets. It knows just the guids that BakeItems has stored, so a
    // call before that step would reject every item.
    void RequireItem(const Source& source, const std::string& guid) const {
        if (!itemGuids_.contains(guid)) Fail(source, "no item " + guid);
    }

    void BakeItems(boost::json::object& root, boost::json::object& client) {
        boost::json::array guids, items;
        for (const Source& source : items_) {
            const std::string guid = Text(source, source.asset, "guid");
            itemGuids_.insert(guid);
            guids.emplace_back(guid);
            items.push_back({{"guid", guid},
                             {"name", Text(source, source.asset, "name")},
                             {"nameOverride", Text(source, source.asset, "nameOverride", false)},
                             {"visuals", Text(source, source.asset, "visuals", false)}});
        }
        // The root lists bare guids, while the client's list carries names and visuals; both keep
        // the order in which the assets were added.
        root["items"] = std::move(guids);
        client["items"] = std::move(items);
    }

    void BakeHeroes(boost::json::object& client, const Source& source) {
        boost::json::array heroes;
        // A missing list iterates as an empty one, so it ends at the "no heroes" check below; the
        // other steps treat their lists the same way.
        for (const YAML::Node& hero : source.asset["heroes"]) {
            HeroRule rule{Text(source, hero, "name"), Text(source, hero, "requiredItem", false),
                          Int(source, hero, "requiredCount", 1)};
            // The count defaults to 1, so a hero that needs no item must say requiredCount: 0;
            // leaving out both keys fails here.
            if (rule.count > 0) RequireItem(source, rule.item);
            heroes.push_back({{"name", rule.name},
                              {"heroClass", Text(source, hero, "heroClass", false)},
                              {"requiredItem", rule.item},
                              {"requiredCount", rule.count}});
            heroRules_.push_back(rule);
        }
        if (heroRules_.empty()) Fail(source, "no heroes");
        client["heroes"] = std::move(heroes);
    }

    // Builds the fields that road rewards and the referral reward share. The referral has no
    // threshold: its unlockMedals is written as 0 without reading the key, and a "referral" flag
    // marks it.
    boost::json::object Reward(const Source& source, const YAML::Node& node, bool referral) {
        const std::string item = Text(source, node, "item");
        RequireItem(source, item);
        const std::int64_t count = Int(source, node, "count", 1);
        if (count < 1) Fail(source, "a reward grants at least one item");
        boost::json::object reward{{"guid", Text(source, node, "guid")},
                                   {"item", item},
                                   {"count", count},
                                   {"unlockMedals", referral ? 0 : Int(source, node, "unlockMedals", 0, true)}};
        if (referral) reward["referral"] = true;
        return reward;
    }

    void BakeRewards(boost::json::object& root, boost::json::object& client, const Source& source, const Source& ref) {
        // Sorted by threshold; the authored position breaks ties, so equal thresholds keep their order.
        std::vector<std::pair<std::int64_t, std::size_t>> order;
        // Sorting moves number pairs and leaves the nodes alone, because assigning one YAML::Node
        // to another redirects the node it held; sorting nodes in place would mix up the rewards.
        // Thresholds 30, 10, 30 become (30,0), (10,1), (30,2) and sort to positions 1, 0, 2.
        std::vector<YAML::Node> authored;
        for (const YAML::Node& node : source.asset["rewards"]) {
            order.emplace_back(Int(source, node, "unlockMedals", 0, true), authored.size());
            authored.push_back(node);
        }
        if (authored.empty()) Fail(source, "the victory road is empty");
        std::sort(order.begin(), order.end());
        std::vector<YAML::Node> nodes;
        nodes.reserve(order.size());
        for (const auto& [medals, index] : order) nodes.push_back(authored[index]);
        boost::json::array server, road;
        for (const YAML::Node& node : nodes) {
            const std::string guid = Text(source, node, "guid");
            // Reward guids share one set with the asset guids, so a reward can clash with an item
            // or a box as well as with another reward.
            if (!guids_.insert(guid).second) Fail(source, "reward guid " + guid + " is used twice");
            const std::string cls = Text(source, node, "class");
            if (cls != "ItemReward" && cls != "ClassReward")
                Fail(source, std::string("reward ").append(guid).append(" has class ").append(cls));
            boost::json::object reward = Reward(source, node, false);
            // Copied before the display fields are added, so the root's entry keeps just guid,
            // item, count and unlockMedals while the client's copy grows below.
            server.push_back(reward);
            reward["class"] = cls;
            reward["name"] = Text(source, node, "name");
            reward["nameOverride"] = Text(source, node, "nameOverride", false);
            reward["visuals"] = Text(source, node, "visuals", false);
            reward["customView"] = Text(source, node, "customView", false);
            if (cls == "ClassReward") {
                reward["unlockClass"] = Text(source, node, "unlockClass");
                reward["classIcon"] = Text(source, node, "classIcon", false);
            }
            road.push_back(reward);
            // Recorded in sorted order, so the front entry is the cheapest reward, as CheckRoad
            // expects.
            roadGrants_.emplace_back(std::string(reward["item"].as_string()), reward["count"].as_int64(),
                                     reward["unlockMedals"].as_int64());
        }
        // Joins the root's rewards after the road's own, but stays out of roadGrants_: what a
        // referral grants does not help a hero pass CheckRoad.
        boost::json::object referral = Reward(ref, ref.asset, true);
        server.push_back(referral);
        referral["name"] = Text(ref, ref.asset, "name");
        referral["nameOverride"] = Text(ref, ref.asset, "nameOverride", false);
        referral["visuals"] = Text(ref, ref.asset, "visuals", false);
        referral["rewardVisuals"] = Text(ref, ref.asset, "rewardVisuals", false);
        root["rewards"] = std::move(server);
        client["victoryRoad"] = std::move(road);
        client["referralReward"] = std::move(referral);
    }

    // Writes each box twice, with the same draws and drops: keyed by its item at the root, and
    // with its guid and name for the client. The free box's countdown follows the same split.
    void BakeBoxes(boost::json::object& root, boost::json::object& client, const Source& free) {
        boost::json::array server, shown;
        for (const Source& source : boxes_) {
            const std::string item = Text(source, source.asset, "item");
            RequireItem(source, item);
            const std::int64_t rolls = Int(source, source.asset, "rolls", 1);
            if (rolls < 1) Fail(source, "a box makes at least one draw");
            boost::json::array entries;
            for (const YAML::Node& drop : source.asset["drops"]) {
                const std::string dropItem = Text(source, drop, "item");
                RequireItem(source, dropItem);
                const std::int64_t weight = Int(source, drop, "weight", 1);
                if (weight < 1) Fail(source, "a drop's weight is at least 1");
                entries.push_back({{"item", dropItem}, {"count", Int(source, drop, "count", 1)}, {"weight", weight}});
            }
            if (entries.empty()) Fail(source, "a box needs drops");
            server.push_back({{"item", item}, {"rolls", rolls}, {"entries", entries}});
            shown.push_back({{"guid", Text(source, source.asset, "guid")},
                             {"name", Text(source, source.asset, "name")},
                             {"item", item},
                             {"rolls", rolls},
                             {"drops", entries}});
        }
        const std::string item = Text(free, free.asset, "item");
        RequireItem(free, item);
        const std::int64_t minutes = Int(free, free.asset, "intervalMinutes", 0, true);
        if (minutes < 1) Fail(free, "the free box comes at least a minute apart");
        // The array and object types are spelled out because a bare braced list of name and value
        // pairs would become an object, whereas "grants" is an array with one entry.
        boost::json::object countdown{{"intervalMinutes", minutes},
                                      {"grants", boost::json::array{boost::json::object{
                                                     {"item", item}, {"count", Int(free, free.asset, "count", 1)}}}}};
        root["lootboxes"] = std::move(server);
        root["countdown"] = countdown;
        client["lootboxes"] = std::move(shown);
        client["freeBox"] = {{"name", Text(free, free.asset, "name")}, {"item", item}, {"intervalMinutes", minutes}};
    }

    void BakeTiers(boost::json::object& client, const Source& source) {
        boost::json::array tiers;
        for (const YAML::Node& tier : source.asset["tiers"]) {
            const std::int64_t ranks = Int(source, tier, "rankCount", 0, true);
            const std::int64_t points = Int(source, tier, "rankedPointsPerRank", 0, true);
            // Each rank's points are drawn as icons, which sets the upper bound of 10; 1 and 10
            // themselves pass.
            if (ranks < 1 || points < 1 || points > 10)
                Fail(source, "a tier has at least one rank of 1 to 10 points (one trophy icon each)");
            tiers.push_back({{"tier", Text(source, tier, "tier")},
                             {"rankCount", ranks},
                             {"rankedPointsPerRank", points},
                             {"tierView", Text(source, tier, "tierView")}});
        }
        // The tiers keep their authored order, and the count must be exactly five, so adding a
        // tier to the content means changing this check too.
        if (tiers.size() != 5) Fail(source, "there are five ranked tiers");
        client["tiers"] = std::move(tiers);
    }

    void BakeTexts(boost::json::object& client, const Source& source) {
        boost::json::array phrases;
        for (const YAML::Node& phrase : source.asset["phrases"]) {
            const std::string text = phrase.as<std::string>("");
            // The limit is in bytes, not characters: in UTF-8 an accented letter takes two or
            // more. A phrase that is a list or a map reads as empty and fails here too.
            if (text.empty() || text.size() > 40) Fail(source, "a phrase has 1 to 40 bytes");
            phrases.emplace_back(text);
        }
        if (phrases.empty()) Fail(source, "no phrases");
        client["quickChat"] = std::move(phrases);
        boost::json::object lists;
        for (const Source& list : words_) {
            boost::json::array words;
            for (const YAML::Node& word : list.asset["words"]) words.emplace_back(word.as<std::string>(""));
            if (words.empty()) Fail(list, "an empty word list");
            // Keyed by guid, so the client can look a list up directly. Having no word lists at
            // all is accepted and gives an empty object, but a list without words is not.
            lists[Text(list, list.asset, "guid")] = std::move(words);
        }
        client["wordLists"] = std::move(lists);
        boost::json::object tutorials;
        for (const Source& tutorial : tutorials_)
            tutorials[Text(tutorial, tutorial.asset, "guid")] = {
                {"map", Text(tutorial, tutorial.asset, "map")},
                {"rules", Text(tutorial, tutorial.asset, "rules")},
                {"hero", Text(tutorial, tutorial.asset, "hero")},
                {"botCount", Int(tutorial, tutorial.asset, "botCount", 0)}};
        client["tutorials"] = std::move(tutorials);
    }

    // Checks that the road can be played through: its first reward must unlock a hero by itself,
    // and its rewards together must cover what each hero needs.
    void CheckRoad(const Source& source) const {
        // front() needs at least one entry, which holds because BakeRewards refuses an empty road.
        const auto& [firstItem, firstCount, firstMedals] = roadGrants_.front();
        if (firstMedals > FirstRewardMostMedals)
            Fail(source, "the first reward costs more than " + std::to_string(FirstRewardMostMedals) + " medals");
        const bool unlocksHero = std::any_of(heroRules_.begin(), heroRules_.end(), [&](const HeroRule& hero) {
            // If the first reward grants 2 pieces, a hero needing 2 of that item qualifies and one
            // needing 3 does not. Heroes with a count of 0 are left out, since no reward unlocks
            // them.
            return hero.count > 0 && hero.item == firstItem && hero.count <= firstCount;
        });
        if (!unlocksHero) Fail(source, "the first reward unlocks no hero outright");
        for (const HeroRule& hero : heroRules_) {
            // Sums the whole road for each hero separately: grants of 1 and 2 satisfy a hero that
            // needs 3. Two heroes sharing an item each see the full sum, and a count of 0 passes
            // with nothing granted.
            std::int64_t granted = 0;
            for (const auto& [item, count, medals] : roadGrants_)
                if (item == hero.item) granted += count;
            if (granted < hero.count) Fail(source, "the victory road does not unlock " + hero.name);
        }
    }

    // Guids of the added assets and, once BakeRewards has run, of the road's rewards.
    std::set<std::string> guids_;
    std::set<std::string> itemGuids_;
    std::vector<Source> items_, boxes_, words_, tutorials_;
    std::optional<Source> heroes_, road_, referral_, countdown_, tiers_, phrases_;
    std::vector<HeroRule> heroRules_;
    // Item, count and threshold of each road reward, cheapest first.
    std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> roadGrants_;
};

} // namespace

namespace {

/// The most (and, for ranked points, the least) that one match of any mode pays before the live bonuses, read
/// from the modes' reward tables: a result's base value plus the largest kill bonus. Single-player scenarios
/// award through their own calls and are left out.
boost::json::object MatchRewards(const std::filesystem::path& modesFile) {
    std::ifstream in(modesFile);
    if (!in) throw CatalogueError(modesFile.string() + ": cannot be read");
    boost::system::error_code error;
    // This overload reports bad JSON through `error` instead of throwing, so the message can name
    // the file.
    const auto root = boost::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    if (error || !root.is_object()) throw CatalogueError(modesFile.string() + ": not a JSON object");
    std::int64_t experience = 0, medals = 0, ranked = 0, rankedLoss = 0;
    const auto number = [&](const boost::json::value& value, const std::string& where) {
        if (!value.is_int64()) throw CatalogueError(modesFile.string() + ": " + where + " is not a whole number");
        return value.as_int64();
    };
    // Gathers the numbers under keys that start with `prefix`. An array counts as one result per
    // element: medals of [10, 7, 5] with a kill bonus of 2 give a maximum of 12.
    const auto values = [&](const boost::json::object& mode, std::string_view prefix, const std::string& name) {
        std::vector<std::int64_t> found;
        for (const auto& [key, value] : mode) {
            if (!key.starts_with(prefix) || key.ends_with("MaxKillBonus")) continue;
            if (value.is_array())
                for (const auto& item : value.as_array()) found.push_back(number(item, name + "." + std::string(key)));
            else
                found.push_back(number(value, name + "." + std::string(key)));
        }
        return found;
    };
    for (const auto& [name, value] : root.as_object()) {
        if (name == "Singleplayer" || !value.is_object()) continue;
        const auto& mode = value.as_object();
        // A mode without the key has no kill bonus and adds 0.
        const auto bonus = [&](const char* key) {
            const auto* found = mode.if_contains(key);
            return found ? number(*found, std::string(name) + "." + key) : 0;
        };
        for (auto xp : values(mode, "experienceOn", name))
            experience = std::max(experience, xp + bonus("experienceMaxKillBonus"));
        for (auto m : values(mode, "medalsOn", name)) medals = std::max(medals, m + bonus("medalsMaxKillBonus"));
        // Ranked points take no kill bonus. Both limits start at 0, so results of 9, 4 and -5 give
        // 9 and -5, while a mode set without negative results gives a loss of 0.
        for (auto r : values(mode, "rankedPointsOn", name)) {
            ranked = std::max(ranked, r);
            rankedLoss = std::min(rankedLoss, r);
        }
    }
    // Both totals still at 0 means that no matching key held a positive amount, as happens when
    // the reward keys are named differently; ranked points alone do not count.
    if (experience == 0 && medals == 0) throw CatalogueError(modesFile.string() + ": no mode pays anything");
    return {{"experience", experience}, {"medals", medals}, {"rankedPoints", ranked}, {"rankedPointsLoss", rankedLoss}};
}

} // namespace

std::string BakeCatalogue(const std::vector<std::filesystem::path>& files, const std::filesystem::path& modesFile) {
    Baker baker;
    for (const auto& file : files) {
        YAML::Node root;
        try {
            root = YAML::LoadFile(file.string());
        } catch (const YAML::Exception& error) {
            // Rethrown as a CatalogueError that names the file, so a caller handles syntax errors
            // and broken rules alike.
            throw CatalogueError(file.string() + ": " + error.what());
        }
        if (!root["catalogue"] || !root["catalogue"].IsSequence())
            throw CatalogueError(file.string() + ": no catalogue list");
        for (const YAML::Node& asset : root["catalogue"]) baker.Add({file.filename().string(), asset});
    }
    std::string baked = baker.Bake();
    if (modesFile.empty()) return baked;
    // Bake returns text, so it is parsed again to put "match" beside "client" at the root; with no
    // modes file the text is returned as it was.
    auto root = boost::json::parse(baked).as_object();
    root["match"] = MatchRewards(modesFile);
    return boost::json::serialize(root);
}

// Takes files directly inside `folder` whose extension is exactly ".yaml"; subfolders are not
// searched.
std::vector<std::filesystem::path> CatalogueSources(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    // Directory iteration has no fixed order, and the order of files decides that of items and
    // boxes in the JSON; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace bake
