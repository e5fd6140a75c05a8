/*
 * Answers how an ability state is animated, asked by the state's GUID or by the hash of the
 * animator state that plays it, and loads these tables from JSON. A lookup by hash takes two
 * steps, hash to GUID and GUID to entry. Lookups see only the live maps, so the stored lists must
 * be rebuilt into maps after reading, which Read does itself.
 */
#include "client/match/views/ability_animation_data.h"

#include "client/assets/asset_db.h"
#include "platform/engine/data/field_table.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/fields/field_context.h"

#include <boost/json.hpp>

#include <fstream>
#include <mutex>
#include <sstream>

namespace client {

AbilityAnimationData::Entry::Entry(float offset, std::optional<ExitTimeInfo> exit, float duration,
                                   float transitionDuration, std::uint32_t hash, std::string trigger)
    : offsetInSeconds(offset), hasExitTime(exit.has_value()), exitTimeInfo(exit.value_or(ExitTimeInfo{})),
      animationDurationInSeconds(duration), transitionDurationInSeconds(transitionDuration), stateHash(hash),
      triggerName(std::move(trigger)) {}

// Returns a copy, so the result stays valid when the table is changed or cleared afterwards.
std::optional<AbilityAnimationData::Entry> AbilityAnimationData::Get(const std::string& stateGuid) const {
    const Entry* entry = bakedData.stateDictionary.Find(stateGuid);
    return entry != nullptr ? std::optional(*entry) : std::nullopt;
}

std::optional<AbilityAnimationData::Entry> AbilityAnimationData::Get(const engine::StateInfo& stateInfo) const {
    const std::string* link = bakedData.stateHashDictionary.Find(stateInfo.shortNameHash);
    return link != nullptr ? Get(*link) : std::nullopt;
}

void AbilityAnimationData::AddAnimationData(const std::string& stateGuid, Entry entry) {
    bakedData.stateDictionary.Set(stateGuid, std::move(entry));
}

void AbilityAnimationData::MapAnimatorStateToAbilityState(std::uint32_t animatorStateHash,
                                                          const std::string& stateGuid) {
    bakedData.stateHashDictionary.Set(animatorStateHash, stateGuid);
}

// Empties the live maps only. The serialized lists keep their content until the next
// OnBeforeSerialize, and an OnAfterDeserialize before that brings the old entries back.
void AbilityAnimationData::Clear() {
    bakedData.stateDictionary.Clear();
    bakedData.stateHashDictionary.Clear();
}

void AbilityAnimationData::OnBeforeSerialize() {
    bakedData.stateDictionary.OnBeforeSerialize();
    bakedData.stateHashDictionary.OnBeforeSerialize();
}

void AbilityAnimationData::OnAfterDeserialize() {
    bakedData.stateDictionary.OnAfterDeserialize();
    bakedData.stateHashDictionary.OnAfterDeserialize();
}

AbilityAnimationData AbilityAnimationData::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw kit::FieldError(file.string(), "", "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code error;
    const boost::json::value json = boost::json::parse(text.str(), error);
    if (error) throw kit::FieldError(file.string(), "", error.message());
    auto data = engine::ReadRecord<AbilityAnimationData>(json, file.string());
    data.OnAfterDeserialize();
    return data;
}

std::shared_ptr<const AbilityAnimationData> AbilityAnimationData::ForHeroView(const std::string& view) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const AbilityAnimationData>> read;
    // "heroes/tarvick" gives "tarvick". Without a slash the search returns npos, and adding 1
    // wraps to 0, so the whole name is kept.
    const std::string hero = view.substr(view.find_last_of('/') + 1);
    const std::filesystem::path file = AssetDB::ContentFolder() / "models" / "ability_animations" / (hero + ".json");
    // Held through the file read as well, so two threads asking for the same hero do not both
    // parse it.
    const std::lock_guard guard(lock);
    if (const auto found = read.find(file.string()); found != read.end()) return found->second;
    std::shared_ptr<const AbilityAnimationData> data;
    if (!hero.empty() && std::filesystem::exists(file)) {
        try {
            data = std::make_shared<const AbilityAnimationData>(Read(file));
        } catch (const std::exception& failure) {
            engine::Logger::Warn(std::string("The ability animations of ") + view +
                                 " are unreadable: " + failure.what());
        }
    }
    // A missing file or a failed read is stored as null too, so the disk is not searched and the
    // warning not repeated on the next call.
    read.emplace(file.string(), data);
    return data;
}

} // namespace client
