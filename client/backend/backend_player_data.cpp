/*
 * Loads, caches and saves the player's records, inventory, rewards, referrals and onboarding
 * state, and reports awards and finished matches. Records are read from storage one field per
 * object, while the rest goes through RPC calls. Loaded data sits in optional or pointer members,
 * and most getters throw until a refresh has filled them. Refresh and Save each pass through a
 * throttle and then through one shared lock, so loading and writing the player record don't
 * overlap. Edits made locally between two loads survive, because the last stored copy is kept for
 * comparison.
 */
#include "client/backend/backend_connection.h"
#include "client/backend/json_text.h"
#include "client/backend/online_call.h"
#include "client/backend/progression.h"
#include "client/foundation/dictionary_conversions.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"
#include "platform/online/backend_client.h"

#include <boost/json/serialize.hpp>

namespace client {

// Reads the records of many users in batches of at most maxReadBatch ids; with a limit of 2, five
// ids go out as 2, 2 and 1. One failed batch makes the whole result nullopt, including what was
// already read. An empty id list gives an empty map without a request.
template <class T>
engine::Task<std::optional<std::map<std::string, T>>>
BackendConnection::GetFieldsFromBackend(std::vector<std::string> ids) {
    std::map<std::string, T> result;
    std::vector<std::string> batch;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        batch.push_back(ids[i]);
        // The second condition sends the last batch even when it isn't full.
        if (batch.size() == maxReadBatch || i + 1 == ids.size()) {
            if (!co_await GetFieldsFromBackendInner<T>(std::move(batch), result)) co_return std::nullopt;
            // A moved-from vector has an unspecified content, so it is cleared before it is filled
            // again.
            batch.clear();
        }
    }
    co_return result;
}

// Adds one batch to the shared result. False means the session or the read as a whole failed; a
// single bad field doesn't count as failure.
template <class T>
engine::Task<bool> BackendConnection::GetFieldsFromBackendInner(std::vector<std::string> batch,
                                                                std::map<std::string, T>& result) {
    if (!co_await EnsureSessionIsValid()) co_return false;
    std::vector<online::StorageObjectId> objectIds;
    // Each field is an object of its own, so 2 users and 3 keys ask for 6 objects.
    for (const auto& userId : batch)
        for (const auto& key : DictionaryConversions::Keys<T>()) objectIds.push_back({userId, key, userId});
    auto read = co_await AwaitCall<std::vector<online::StorageObject>>(
        [&](auto done) { client_->ReadStorage(*session_, objectIds, std::move(done)); });
    if (!read.value) {
        SetLastError(read.error);
        engine::Logger::Error("Error reading player records: " + read.error);
        co_return false;
    }
    for (const auto& object : *read.value) {
        // The first object of a user creates the record with default values. A user for whom no
        // object came back gets no entry at all.
        T& record = result[object.userId];
        // Caught for each field, so one unreadable value is logged and skipped while the other
        // fields still load.
        try {
            SetRecordField(record, object.key, Unjsonify(object.value));
        } catch (const std::exception& error) {
            SetLastError(error.what());
            engine::Logger::Warn(
                kit::Format("Exception while setting {0} value from backend: {1}", object.key, error.what()));
        }
    }
    co_return true;
}

// The template bodies are visible only in this source file, so other files can link only to the
// types instantiated here. A further record type needs its own instantiation.
template engine::Task<std::optional<std::map<std::string, PublicUserData>>>
    BackendConnection::GetFieldsFromBackend<PublicUserData>(std::vector<std::string>);
template engine::Task<std::optional<std::map<std::string, PlayerData>>>
    BackendConnection::GetFieldsFromBackend<PlayerData>(std::vector<std::string>);
template engine::Task<std::optional<std::map<std::string, ReadOnlyPlayerData>>>
    BackendConnection::GetFieldsFromBackend<ReadOnlyPlayerData>(std::vector<std::string>);

// Returns nullopt both when the read failed and when nothing is stored for the player.
template <class T>
engine::Task<std::optional<T>> BackendConnection::GetUserFieldsFromBackend() {
    const std::string uid = GetUID();
    auto records = co_await GetFieldsFromBackend<T>({uid});
    if (!records) co_return std::nullopt;
    auto found = records->find(uid);
    if (found == records->end()) co_return std::nullopt;
    co_return found->second;
}

// Merges three versions field by field: the last stored one, the local one and the one just
// loaded. If a field was stored as 5, is 7 locally and loads as 6, the local 7 wins. If it is
// still 5 locally, the loaded 6 is taken.
engine::Task<bool> BackendConnection::RefreshPlayerDataInner() {
    auto loaded = co_await GetUserFieldsFromBackend<PlayerData>();
    if (!loaded) co_return false;
    PlayerData merged = *loaded;
    // Fields changed here and not yet saved (also during this load) keep the local value.
    if (playerData_ && storedPlayerData_) {
        const auto stored = DictionaryConversions::ToStringDictionary(*storedPlayerData_);
        for (const auto& [key, local] : DictionaryConversions::ToStringDictionary(*playerData_)) {
            const auto before =
                std::find_if(stored.begin(), stored.end(), [&](const auto& e) { return e.first == key; });
            // A field missing from the stored copy counts as a local change too.
            if (before == stored.end() || before->second != local) SetRecordField(merged, key, local);
        }
    }
    // Keeps the loaded record, not the merged one. The local edits therefore still differ from it
    // and are recognised as unsaved at the next refresh.
    storedPlayerData_ = *loaded;
    playerData_ = merged;
    co_return true;
}

// There are no local edits to keep here, so the loaded record simply replaces the old one.
engine::Task<bool> BackendConnection::RefreshReadOnlyPlayerDataInner() {
    auto loaded = co_await GetUserFieldsFromBackend<ReadOnlyPlayerData>();
    if (!loaded) co_return false;
    readOnlyPlayerData_ = *loaded;
    co_return true;
}

engine::Task<bool> BackendConnection::SaveInner() {
    if (!playerData_ || !session_) co_return false;
    // Copied because playerData_ can change while the write is awaited. Only this copy is marked
    // as stored afterwards, so an edit made during the write still counts as unsaved.
    const PlayerData written = *playerData_;
    std::vector<online::StorageObject> objects;
    // Jsonify wraps the text for storage, and the read path undoes it with Unjsonify; the two have
    // to change together.
    for (const auto& [key, text] : DictionaryConversions::ToStringDictionary(written))
        objects.push_back({GetUID(), key, GetUID(), Jsonify(text)});
    auto result = co_await AwaitCall<online::Done>(
        [&](auto done) { client_->WriteStorage(*session_, objects, std::move(done)); });
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error("Error saving the player record: " + result.error);
        co_return false;
    }
    storedPlayerData_ = written;
    co_return true;
}

// Hands out the record for editing. Changes stay local until Save is called.
PlayerData& BackendConnection::GetPlayerData() {
    if (!playerData_) throw std::logic_error("The player record is not loaded");
    return *playerData_;
}

const ReadOnlyPlayerData& BackendConnection::GetReadOnlyPlayerData() const {
    if (!readOnlyPlayerData_) throw std::logic_error("The read-only player record is not loaded");
    return *readOnlyPlayerData_;
}

// A missing reply leaves the earlier state in place.
engine::Task<bool> BackendConnection::RefreshOnboardingState() {
    auto reply = co_await RpcRaw("get_onboarding_state", "{}");
    if (!reply) co_return false;
    onboardingState_ = OnboardingState::Parse(*reply);
    co_return true;
}

OnboardingState BackendConnection::GetOnboardingState() const {
    if (!onboardingState_) throw std::logic_error("The onboarding state is not loaded");
    return *onboardingState_;
}

// The cached flag changes before the request goes out, so readers see the new value at once. It is
// not set back if the backend answers with something other than "{}".
engine::Task<bool> BackendConnection::SetOnboardingState(std::string fieldName, bool value) {
    if (onboardingState_) {
        bool* flag = onboardingState_->Flag(fieldName);
        if (!flag) throw std::invalid_argument("No onboarding flag is named " + fieldName);
        *flag = value;
    } else {
        // With nothing cached, the name is checked against a temporary default state, so an
        // unknown flag throws before a request is sent in either case.
        if (!OnboardingState().Flag(fieldName)) throw std::invalid_argument("No onboarding flag is named " + fieldName);
        engine::Logger::Warn("A cached onboarding state should probably exist at this point");
    }
    boost::json::object payload{{"field", fieldName}, {"value", value}};
    auto reply = co_await RpcRaw("set_onboarding_state", boost::json::serialize(payload));
    co_return reply == "{}";
}

Inventory::ReadOnly BackendConnection::GetInventory() const {
    if (!inventory_) throw std::logic_error("The inventory is not loaded");
    return Inventory::ReadOnly(inventory_);
}

engine::Task<bool> BackendConnection::RefreshInventory() {
    auto reply = co_await RpcRaw("get_inventory", "{}");
    if (!reply) co_return false;
    // A new Inventory is put behind the pointer; the old object is not changed in place.
    inventory_ = std::make_shared<Inventory>(Inventory::Parse(*reply));
    co_return true;
}

engine::Task<bool> BackendConnection::RefreshRewards() {
    auto reply = co_await RpcRaw("get_rewards_rpc", "");
    if (!reply) co_return false;
    // A reply that gives no list leaves the earlier rewards untouched, and the call still returns
    // true.
    if (auto list = DeserializeSqlList(reply)) rewardUUIDs_ = std::move(*list);
    co_return true;
}

const std::vector<std::string>& BackendConnection::GetRewards() const {
    if (!rewardUUIDs_) throw std::logic_error("The collected rewards are not loaded");
    return *rewardUUIDs_;
}

// Throws through GetRewards while the rewards aren't loaded, rather than answering false.
bool BackendConnection::IsRewardCollected(const std::string& rewardId) const {
    const auto& rewards = GetRewards();
    return std::find(rewards.begin(), rewards.end(), rewardId) != rewards.end();
}

// The cached inventory isn't changed, so the new item shows there only after RefreshInventory.
engine::Task<bool> BackendConnection::AddItem(std::string guid, std::int32_t count) {
    auto reply = co_await RpcRaw("add_item", HandBuiltPayload().Text("guid", guid).Number("count", count).Build());
    co_return reply == "{}";
}

namespace {
/// Counts `rewardGuid` among the loaded collected rewards once the backend has granted it: the screens ask about
/// a reward the moment its grant returns, long before the next refresh answers.
void MarkCollected(std::optional<std::vector<std::string>>& collected, const std::string& rewardGuid) {
    // A list that isn't loaded stays unloaded; creating it here would make this one reward look
    // like the whole collection. The search keeps repeated grants from adding duplicates.
    if (collected && std::find(collected->begin(), collected->end(), rewardGuid) == collected->end())
        collected->push_back(rewardGuid);
}
} // namespace

engine::Task<bool> BackendConnection::AddReward(std::string rewardGuid) {
    auto reply = co_await RpcRaw("add_reward_rpc", "{ \"reward_id\": " + JsonString(rewardGuid) + "}");
    if (reply != "{}") co_return false;
    MarkCollected(rewardUUIDs_, rewardGuid);
    co_return true;
}

engine::Task<bool> BackendConnection::GiveCountdownReward() {
    auto reply = co_await RpcRaw("give_countdown_reward", "{}");
    co_return reply == "{}";
}

engine::Task<std::optional<std::vector<InventoryChange>>>
BackendConnection::AddItemAndReward(std::string rewardGuid, std::string itemGuid, std::int32_t count) {
    // Copied before the request, so a refresh that finishes during the wait can't already contain
    // the grant and distort the computed changes. Without a loaded inventory the changes are
    // computed against an empty one.
    Inventory before = inventory_ ? inventory_->Copy() : Inventory();
    auto reply = co_await RpcRaw(
        "add_item_and_reward",
        HandBuiltPayload().Text("reward_guid", rewardGuid).Text("item_guid", itemGuid).Number("count", count).Build());
    if (reply != "{}") co_return std::nullopt;
    MarkCollected(rewardUUIDs_, rewardGuid);
    const Item& item = surroundings_.catalogue.ItemByGuid(itemGuid);
    co_return AddAndComputeChanges(before, surroundings_.catalogue.heroes, {{item, count}});
}

// On success the reply maps item guids to counts, so an object with two members yields two grants.
// A missing reply or an error code gives nullopt. The cached inventory itself isn't updated.
engine::Task<std::optional<std::vector<InventoryChange>>> BackendConnection::OpenLootbox(std::string lootboxId) {
    Inventory before = inventory_ ? inventory_->Copy() : Inventory();
    auto reply = co_await RpcRaw("open_lootbox", HandBuiltPayload().Text("lootboxId", lootboxId).Build());
    if (!reply || ErrorCode::Parse(*reply)) co_return std::nullopt;
    std::vector<std::pair<Item, std::int32_t>> grants;
    const boost::json::object object = ReadJsonObject(*reply);
    for (const auto& [guid, value] : object) {
        // Both integer kinds of the JSON library are accepted, but 2.0 is refused because it is
        // parsed as a double.
        if (!value.is_int64() && !value.is_uint64()) throw std::invalid_argument("A lootbox count is not a number");
        grants.emplace_back(surroundings_.catalogue.ItemByGuid(std::string_view(guid.data(), guid.size())),
                            Narrow(value.to_number<std::int64_t>()));
    }
    co_return AddAndComputeChanges(before, surroundings_.catalogue.heroes, grants);
}

namespace {
std::string AwardPayload(std::int32_t amount, const std::string& userId) {
    return kit::Format("{ \"amount\": {0}, \"user_id\": \"{1}\" }", amount, userId);
}
} // namespace

// Calls the client directly, so it has to check the session first and record the error text
// itself. The cached experience stays as it was until the read-only record is refreshed.
engine::Task<bool> BackendConnection::AddExperience(std::int32_t experience) {
    if (!co_await EnsureSessionIsValid()) co_return false;
    // Keeps the value from before the award for GetPreviousExperience. It is written before the
    // request, so it is stored even if the award then fails.
    if (engine::World* world = engine::World::Current(); world && readOnlyPlayerData_)
        world->Prefs().SetInt("previous_experience", readOnlyPlayerData_->experience);
    auto result = co_await AwaitCall<std::string>([&](auto done) {
        client_->Rpc(*session_, "add_experience", AwardPayload(experience, GetUID()), std::move(done));
    });
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error("Error adding experience: " + result.error);
        co_return false;
    }
    co_return true;
}

engine::Task<bool> BackendConnection::AddMedals(std::int32_t medals) {
    if (!co_await EnsureSessionIsValid()) co_return false;
    auto result = co_await AwaitCall<std::string>(
        [&](auto done) { client_->Rpc(*session_, "add_medals", AwardPayload(medals, GetUID()), std::move(done)); });
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error("Error adding medals: " + result.error);
        co_return false;
    }
    co_return true;
}

std::int32_t BackendConnection::Level() const {
    return LevelCurve::ExperienceToLevel(Experience());
}

// If level 3 began at 300 and level 4 at 450, a player with 360 would have gained 60 here, out of
// the 150 that ExperienceNeededForNextLevel returns.
std::int32_t BackendConnection::ExperienceGainedForNextLevel() const {
    return Experience() - LevelCurve::LevelToExperience(Level());
}

std::int32_t BackendConnection::ExperienceNeededForNextLevel() const {
    const std::int32_t level = Level();
    return LevelCurve::LevelToExperience(level + 1) - LevelCurve::LevelToExperience(level);
}

// The total at which the level begins, not the distance from the level before it.
std::int32_t BackendConnection::ExperienceNeededForLevel(std::int32_t level) {
    return LevelCurve::LevelToExperience(level);
}

// Gives 0 both without a current world and when no award has stored a value yet.
std::int32_t BackendConnection::GetPreviousExperience() {
    engine::World* world = engine::World::Current();
    return world ? world->Prefs().GetInt("previous_experience", 0) : 0;
}

// A missing reply throws, while a JSON null is a valid answer without a result and gives nullopt.
engine::Task<std::optional<MatchCompletedResult>> BackendConnection::CompletedMatch(bool won, std::int32_t giveMedals,
                                                                                    std::int32_t giveExperience,
                                                                                    std::int32_t giveRankedPoints,
                                                                                    bool online) {
    boost::json::object request{{"won", won},
                                {"medals", giveMedals},
                                {"experience", giveExperience},
                                {"rankedPoints", giveRankedPoints},
                                {"onlineMatch", online}};
    auto reply = co_await RpcRaw("completed_match_rpc", boost::json::serialize(request));
    if (!reply) throw std::invalid_argument("The match report got no reply");
    const boost::json::value value = ReadJson(*reply);
    if (value.is_null()) co_return std::nullopt;
    if (!value.is_object()) throw std::invalid_argument("The match report's reply is not an object");
    const auto& object = value.as_object();
    MatchCompletedResult result;
    // A member missing from the reply leaves the field at its default.
    auto read = [&](const char* key, std::int32_t& field) {
        if (object.contains(key)) field = Narrow(IntegerMember(object, key));
    };
    read("rankedPoints", result.rankedPoints);
    read("winLossStreak", result.winLossStreak);
    read("rankedPointsChange", result.rankedPointsChange);
    read("bonusTrophies", result.bonusTrophies);
    read("matchesPlayed", result.matchesPlayed);
    co_return result;
}

engine::Task<std::optional<std::vector<std::string>>> BackendConnection::GetReferralIds() {
    co_return DeserializeSqlList(co_await RpcRaw("get_referrals", "{}"));
}

engine::Task<> BackendConnection::ReferralCompleted(std::string referrerId) {
    static_cast<void>(co_await RpcRaw("referral_completed", HandBuiltPayload().Text("referrerId", referrerId).Build()));
}

engine::Task<bool> BackendConnection::RefreshReferrals() {
    // Assigned before the check, so a failed load also drops the earlier list.
    referrals_ = co_await GetReferralIds();
    if (!referrals_) co_return false;
    if (PlayerEvents* hub = PlayerEvents::Instance())
        hub->SetAnalyticsPlayerProperty("successful_referrees", static_cast<std::int64_t>(referrals_->size()));
    co_return true;
}

// Runs one task at a time on the player data. The wait sits in a loop because several waiters can
// be released together: the first to resume takes the lock and the others have to test again. The
// lock isn't reentrant, so run must not call a method that takes it, which is why RefreshBody uses
// the Inner methods.
engine::Task<bool> BackendConnection::WithPlayerDataSemaphore(std::function<engine::Task<bool>()> run) {
    while (playerDataHeld_) co_await engine::WaitUntil([this] { return !playerDataHeld_; });
    // No await lies between the last test and this line, so no other coroutine on the same thread
    // can take the lock in between.
    playerDataHeld_ = true;
    try {
        const bool result = co_await run();
        playerDataHeld_ = false;
        co_return result;
    } catch (...) {
        // Released on an exception as well; otherwise each later refresh and save would wait
        // forever.
        playerDataHeld_ = false;
        throw;
    }
}

// Expects the lock to be held by the caller. The result is true only if the friends and all the
// loads succeeded.
engine::Task<bool> BackendConnection::RefreshBody() {
    bool result = co_await RefreshFriends();
    std::vector<engine::Task<bool>> loads;
    loads.push_back(RefreshPlayerDataInner());
    loads.push_back(RefreshReadOnlyPlayerDataInner());
    loads.push_back(RefreshRewards());
    loads.push_back(RefreshReferrals());
    loads.push_back(RefreshInventory());
    loads.push_back(RefreshOnboardingState());
    // The await stands on the left of the operator on purpose: the other way round, one failure
    // would short-circuit and the remaining loads would not be awaited.
    for (auto& load : loads) result = (co_await load) && result;
    co_return result;
}

engine::Task<bool> BackendConnection::Refresh() {
    return refreshThrottle_.Enqueue([this] { return WithPlayerDataSemaphore([this] { return RefreshBody(); }); });
}

// Shares its throttle with Refresh, so both kinds of refresh go through the same queue.
engine::Task<bool> BackendConnection::RefreshReadOnlyPlayerData() {
    return refreshThrottle_.Enqueue(
        [this] { return WithPlayerDataSemaphore([this] { return RefreshReadOnlyPlayerDataInner(); }); });
}

// Has a throttle of its own but takes the same lock as the refreshes, so SaveInner never runs in
// the middle of a merge.
engine::Task<bool> BackendConnection::Save() {
    return saveThrottle_.Enqueue([this] { return WithPlayerDataSemaphore([this] { return SaveInner(); }); });
}

// Throws if the record isn't loaded. The save is started without waiting, so the caller doesn't
// learn whether it succeeded.
void BackendConnection::SetUserAgeInHours(double hours) {
    GetPlayerData().userAgeInHours = hours;
    TaskExtensions::DontWaitForCompletion(Save());
}

} // namespace client
