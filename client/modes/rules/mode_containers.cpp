/*
 * Builds the client container that belongs to each mode asset and fills it from JSON settings
 * keyed by the asset's class name. Make does the work for two callers: the factory registered with
 * AssetDB, and Install, which walks the asset registry and makes containers for mode assets that
 * AssetDB does not already serve. Those made by Install are owned by a list here, keyed by guid,
 * while ModePresentations receives plain pointers to them. That list and those pointers must
 * therefore change together, which Install and Clear take care of. Settings that are absent leave
 * a container's defaults in place.
 */
#include "client/modes/rules/mode_containers.h"

#include "client/assets/asset_db.h"
#include "client/match/mode_presentation.h"
#include "client/modes/rules/deathmatch_asset.h"
#include "client/modes/rules/last_man_standing_asset.h"
#include "client/modes/rules/round_team_mode_asset.h"
#include "client/modes/rules/singleplayer_asset.h"
#include "client/modes/rules/team_deathmatch_asset.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/assets/asset_registry.h"

#include <boost/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace client {
namespace {

// Owns one container. The guid is kept as a copy, so an entry can still be matched after its asset
// has been reloaded as a new object.
struct Entry {
    std::string guid;
    std::unique_ptr<GameRulesDataAsset> container;
};

// The list is created on first use and shared by Install, For and Clear.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// Gives null for anything that is not an object, including the null value that stands for absent
// settings, so the Read overloads need no check of their own. The result points into `settings`
// and is valid only as long as that is.
const boost::json::value* Member(const boost::json::value& settings, std::string_view key) {
    const auto* object = settings.if_object();
    if (object == nullptr) return nullptr;
    const auto found = object->find(key);
    return found != object->end() ? &found->value() : nullptr;
}

// A missing key or a value of another type leaves `into` as it was, which is how defaults survive.
// A number that an int cannot hold exactly, such as 2.5, makes to_number throw.
void Read(const boost::json::value& settings, std::string_view key, std::int32_t& into) {
    if (const auto* v = Member(settings, key); v != nullptr && v->is_number()) into = v->to_number<std::int32_t>();
}
void Read(const boost::json::value& settings, std::string_view key, float& into) {
    if (const auto* v = Member(settings, key); v != nullptr && v->is_number()) into = v->to_number<float>();
}
void Read(const boost::json::value& settings, std::string_view key, std::string& into) {
    if (const auto* v = Member(settings, key); v != nullptr && v->is_string()) into = std::string(v->as_string());
}
void Read(const boost::json::value& settings, std::string_view key, std::vector<std::string>& into) {
    const auto* v = Member(settings, key);
    if (v == nullptr || !v->is_array()) return;
    // Cleared only once an array is found: an absent key keeps the defaults, while an empty array
    // empties the list. Items that are not strings are dropped, so later ones move up.
    into.clear();
    for (const auto& item : v->as_array())
        if (item.is_string()) into.emplace_back(item.as_string());
}
// Takes three or four numbers, the fourth defaulting to 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1). A
// shorter array changes nothing.
void Read(const boost::json::value& settings, std::string_view key, glm::vec4& into) {
    const auto* v = Member(settings, key);
    if (v == nullptr || !v->is_array() || v->as_array().size() < 3) return;
    const auto& a = v->as_array();
    into = {a[0].to_number<float>(), a[1].to_number<float>(), a[2].to_number<float>(),
            a.size() > 3 ? a[3].to_number<float>() : 1.0f};
}
void Read(const boost::json::value& settings, std::string_view key, std::vector<glm::vec4>& into) {
    const auto* v = Member(settings, key);
    if (v == nullptr || !v->is_array()) return;
    into.clear();
    for (const auto& item : v->as_array()) {
        glm::vec4 colour(1);
        // Wraps the item in a one-member object so that the overload for a single colour can read
        // it. An item that is no array or too short stays white and keeps its place, so the
        // indices of the others hold.
        Read(boost::json::value{{"c", item}}, "c", colour);
        into.push_back(colour);
    }
}
// Fields are read one by one, so settings may override a single value and leave the rest of the
// zoom at its defaults.
void Read(const boost::json::value& settings, std::string_view key, CameraZoom& into) {
    const auto* v = Member(settings, key);
    if (v == nullptr) return;
    Read(*v, "zoomTimeInSeconds", into.zoomTimeInSeconds);
    Read(*v, "finalFovInDegrees", into.finalFovInDegrees);
    Read(*v, "heightIncreaseOverDistance", into.heightIncreaseOverDistance);
    Read(*v, "heightOffset", into.heightOffset);
    Read(*v, "minimumDistanceFromPlayer", into.minimumDistanceFromPlayer);
}
void Read(const boost::json::value& settings, std::string_view key, DeathmatchAsset::GameEndCameraZoom& into) {
    const auto* v = Member(settings, key);
    if (v == nullptr) return;
    // Offsets go through the colour list reader, which accepts three numbers and adds a fourth
    // component; the assignment below converts them to the element type of the target.
    std::vector<glm::vec4> offsets;
    Read(*v, "offsetsFromCentered", offsets);
    // Without this check, settings that omit the key would replace the default offsets with the
    // empty local list.
    if (Member(*v, "offsetsFromCentered") != nullptr) into.offsetsFromCentered.assign(offsets.begin(), offsets.end());
    Read(*v, "zoomTimeSeconds", into.zoomTimeSeconds);
    Read(*v, "finalFovDegrees", into.finalFovDegrees);
}

template <std::size_t N>
void Read(const boost::json::value& settings, std::string_view key, std::array<std::int32_t, N>& into) {
    const auto* v = Member(settings, key);
    if (v == nullptr || !v->is_array()) return;
    // Stops at the shorter of the two: three values for five placements set places 1 to 3 and
    // leave 4 and 5 alone, and surplus values are ignored.
    for (std::size_t i = 0; i < N && i < v->as_array().size(); ++i)
        into[i] = v->as_array()[i].to_number<std::int32_t>();
}

void ReadBase(GameRulesDataAsset& mode, const boost::json::value& s) {
    Read(s, "friendlyName", mode.friendlyName);
    Read(s, "menuDescription", mode.menuDescription);
    Read(s, "gameEndWaitTime", mode.gameEndWaitTime);
    Read(s, "fireworkColors", mode.fireworks.colors);
    // The hook runs after the values are read. Make calls ReadBase as the last step for each mode,
    // so the hook also sees the mode's own fields; a read added after it would be missed.
    mode.OnBeforeSerialize();
}

template <class T>
void ReadWinLoss(T& mode, const boost::json::value& s) {
    Read(s, "experienceOnWin", mode.experienceOnWin);
    Read(s, "experienceOnLoss", mode.experienceOnLoss);
    Read(s, "medalsOnWin", mode.medalsOnWin);
    Read(s, "medalsOnLoss", mode.medalsOnLoss);
    // Decided at compile time, so a mode type without ranked points can use this template too.
    // Only the win field is tested, so a type that has it needs the loss field as well.
    if constexpr (requires { mode.rankedPointsOnWin; }) {
        Read(s, "rankedPointsOnWin", mode.rankedPointsOnWin);
        Read(s, "rankedPointsOnLoss", mode.rankedPointsOnLoss);
    }
}

} // namespace

boost::json::value ModeContainers::ReadSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file that cannot be opened gives a null value without a log entry, whereas one that fails
    // to parse is logged; either way the containers end up with their defaults.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(text.str(), error);
    if (error) engine::Logger::Error("Mode settings " + file.string() + ": " + error.message());
    return error ? boost::json::value() : parsed;
}

// Chooses the container by the asset's dynamic type, and the first match wins. The asset must not
// be null, as it is dereferenced at once; `s` may be a null value, which leaves the defaults.
std::unique_ptr<GameRulesDataAsset> ModeContainers::Make(const std::shared_ptr<kit::Asset>& asset,
                                                         const boost::json::value& s) {
    kit::Asset& rules = *asset;
    if (dynamic_cast<sim::Deathmatch*>(&rules) != nullptr) {
        auto mode = std::make_unique<DeathmatchAsset>(asset);
        Read(s, "spawnViews", mode->spawnViews);
        Read(s, "playerColors", mode->playerColors.colors);
        // The zoom time may stand at the top level or inside the zoom object. The nested one is
        // read second and wins: 2 outside and 3 inside gives 3.
        Read(s, "zoomTimeSeconds", mode->gameEndCameraZoom.zoomTimeSeconds);
        Read(s, "gameEndCameraZoom", mode->gameEndCameraZoom);
        ReadWinLoss(*mode, s);
        ReadBase(*mode, s);
        return mode;
    }
    if (dynamic_cast<sim::TeamDeathmatch*>(&rules) != nullptr) {
        auto mode = std::make_unique<TeamDeathmatchAsset>(asset);
        Read(s, "spawnViews", mode->spawnViews);
        Read(s, "gameEndCameraZoom", mode->gameEndCameraZoom);
        ReadWinLoss(*mode, s);
        Read(s, "experienceMaxKillBonus", mode->experienceMaxKillBonus);
        Read(s, "medalsMaxKillBonus", mode->medalsMaxKillBonus);
        Read(s, "pregame", mode->pregame);
        ReadBase(*mode, s);
        return mode;
    }
    if (dynamic_cast<sim::LastManStanding*>(&rules) != nullptr) {
        auto mode = std::make_unique<LastManStandingAsset>(asset);
        Read(s, "spawnViews", mode->spawnViews);
        Read(s, "playerColors", mode->playerColors.colors);
        Read(s, "roundEndCameraZoom", mode->roundEndCameraZoom);
        Read(s, "experienceOnPlacement", mode->experienceOnPlacement);
        Read(s, "medalsOnPlacement", mode->medalsOnPlacement);
        Read(s, "rankedPointsOnPlacement", mode->rankedPointsOnPlacement);
        Read(s, "experienceOnPlacement6OrMore", mode->experienceOnPlacement6OrMore);
        Read(s, "medalsOnPlacement6OrMore", mode->medalsOnPlacement6OrMore);
        Read(s, "rankedPointsOnPlacement6OrMore", mode->rankedPointsOnPlacement6OrMore);
        Read(s, "pregame", mode->pregame);
        ReadBase(*mode, s);
        return mode;
    }
    // The two team modes played in rounds take the same settings, so they share this reader.
    auto readRounds = [&s](RoundTeamModeAsset& mode) {
        Read(s, "spawnViews", mode.spawnViews);
        Read(s, "roundEndCameraZoom", mode.roundEndCameraZoom);
        ReadWinLoss(mode, s);
        ReadBase(mode, s);
    };
    if (dynamic_cast<sim::LastTeamStanding*>(&rules) != nullptr) {
        auto mode = std::make_unique<LastTeamStandingAsset>(asset);
        readRounds(*mode);
        return mode;
    }
    if (dynamic_cast<sim::BombDefusal*>(&rules) != nullptr) {
        auto mode = std::make_unique<BombDefusalAsset>(asset);
        // The bake named the bomb's view in the mode asset; the container starts from what the asset holds, so
        // that its hook, run again on load, leaves what the simulation reads as it was baked.
        if (mode->Settings != nullptr) {
            const auto& baked = mode->Settings->bomb.autoPopulatedByClient;
            // An absent name or "EmptyView" means the asset holds no view to carry over, and the
            // container keeps its own name and layer.
            if (baked.viewName && *baked.viewName != "EmptyView") {
                mode->bombView = *baked.viewName;
                mode->bombViewLayer = baked.collisionLayer;
            }
        }
        // Has to follow the copying above, because it ends in the hook, which must find the baked
        // view in place.
        readRounds(*mode);
        return mode;
    }
    if (dynamic_cast<sim::Singleplayer*>(&rules) != nullptr) {
        auto mode = std::make_unique<SingleplayerAsset>(asset);
        Read(s, "spawnViews", mode->spawnViews);
        Read(s, "gameEndCameraZoom", mode->gameEndCameraZoom);
        Read(s, "friendlyColor", mode->friendlyColor);
        Read(s, "enemyColor", mode->enemyColor);
        ReadWinLoss(*mode, s);
        ReadBase(*mode, s);
        return mode;
    }
    // An asset of another type has no container; Install skips it.
    return nullptr;
}

// The names must match what ClassName returns, since the same name also selects the asset's
// section of the settings.
void ModeContainers::RegisterWithAssetDB() {
    for (const char* className :
         {"Deathmatch", "TeamDeathmatch", "LastManStanding", "LastTeamStanding", "BombDefusal", "Singleplayer"})
        AssetDB::RegisterContainer(
            className, [](const std::shared_ptr<kit::Asset>& asset) -> std::unique_ptr<AssetBase> {
                // Read each time a container is made, not at registration, so the content folder
                // need not be known when this is called.
                const boost::json::value settings = ReadSettingsFile(AssetDB::ContentFolder() / "hud" / "modes.json");
                const boost::json::value* own = Member(settings, asset->ClassName());
                return Make(asset, own != nullptr ? *own : boost::json::value());
            });
}

void ModeContainers::Install(const kit::AssetRegistry& registry, const boost::json::value& settings) {
    // Registry ids start at 1, so the last one equals the count.
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(registry.Count()); ++id) {
        kit::Asset* asset = registry.ById(id);
        if (asset == nullptr || dynamic_cast<sim::GameRulesData*>(asset) == nullptr) continue;
        if (AssetDB::Loaded())
            if (auto* loaded = AssetDB::FindAsset<GameRulesDataAsset>(std::string_view(asset->Guid()))) {
                // A container held by AssetDB takes precedence and stays owned there; it is only
                // announced, with no entry added here.
                ModePresentations::Set(asset->Guid(), loaded);
                continue;
            }
        // A container serves the asset it was made for; reloaded assets get new ones.
        if (GameRulesDataAsset* held = For(asset); held != nullptr && &held->AssetObject() == asset) {
            // The guid alone would not do for this test, since a reloaded asset can carry the same
            // guid at another address.
            ModePresentations::Set(asset->Guid(), held);
            continue;
        }
        // For returns the first entry with a matching guid, so an old one left in the list would
        // hide its replacement.
        std::erase_if(Entries(), [asset](const Entry& entry) { return entry.guid == asset->Guid(); });
        const std::string className = asset->ClassName();
        const boost::json::value* own = Member(settings, className);
        auto container = Make(registry.Shared(id), own != nullptr ? *own : boost::json::value());
        if (container == nullptr) continue;
        // The pointer is taken before the move below empties `container`. The object itself stays
        // where it is on the heap, so the pointer also outlasts growth of the list.
        ModePresentations::Set(asset->Guid(), container.get());
        Entries().push_back({asset->Guid(), std::move(container)});
    }
}

GameRulesDataAsset* ModeContainers::For(const kit::Asset* rules) {
    if (rules == nullptr) return nullptr;
    // The containers made by Install are searched first; AssetDB is asked only when none matches
    // and it is loaded.
    for (const auto& entry : Entries())
        if (entry.guid == rules->Guid()) return entry.container.get();
    return AssetDB::Loaded() ? AssetDB::FindAsset<GameRulesDataAsset>(std::string_view(rules->Guid())) : nullptr;
}

void ModeContainers::Clear() {
    // The pointers are withdrawn before the containers are destroyed; in the reverse order
    // ModePresentations would be left pointing at freed objects. Containers owned by AssetDB are
    // not touched.
    for (const auto& entry : Entries()) ModePresentations::Set(entry.guid, nullptr);
    Entries().clear();
}

} // namespace client
