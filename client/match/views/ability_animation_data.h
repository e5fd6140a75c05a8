#pragma once

#include "platform/engine/animation/controller.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// A map that is stored as two parallel lists, keys and values, and rebuilt into a live map after reading.
template <class Key, class Value>
class SerializableDictionary {
public:
    std::vector<Key> serializedKeys;
    std::vector<Value> serializedValues;

    /// Copies the live map into the two lists, pairwise, in the map's order.
    void OnBeforeSerialize() {
        serializedKeys.clear();
        serializedValues.clear();
        for (const auto& [key, value] : deserializedData) {
            serializedKeys.push_back(key);
            serializedValues.push_back(value);
        }
    }
    /// Rebuilds the live map from the lists; a repeated key keeps its last value, a key without a value is dropped.
    void OnAfterDeserialize() {
        deserializedData.clear();
        for (std::size_t i = 0; i < serializedKeys.size() && i < serializedValues.size(); ++i)
            deserializedData[serializedKeys[i]] = serializedValues[i];
    }

    [[nodiscard]] const Value* Find(const Key& key) const {
        const auto found = deserializedData.find(key);
        return found == deserializedData.end() ? nullptr : &found->second;
    }
    void Set(const Key& key, Value value) { deserializedData[key] = std::move(value); }
    void Clear() { deserializedData.clear(); }
    [[nodiscard]] std::size_t Count() const { return deserializedData.size(); }

private:
    std::map<Key, Value> deserializedData;
};

/// How a hero's animator plays the ability-graph states that animate: for every such state (by its GUID) how its
/// animation is entered and left, and for every animator state that belongs to an ability, which ability state it
/// plays. The character view asks it every frame; it is baked with the hero's look and only read in a match.
class AbilityAnimationData {
public:
    /// When an animation leaves its state on its own.
    struct ExitTimeInfo {
        float exitTimeInSeconds = 0;   ///< Time in the animation at which the exit starts.
        float transitionDuration = 0;  ///< Seconds of the exit cross-fade.
        std::uint32_t targetState = 0; ///< Animator state hash faded to.
    };

    /// How one ability-graph state is animated.
    struct Entry {
        float offsetInSeconds = 0; ///< Time into the animation at which the ability state's start lines up.
        bool hasExitTime = false;
        ExitTimeInfo exitTimeInfo; ///< All zero without an exit time.
        float animationDurationInSeconds = 1;
        float transitionDurationInSeconds = 0; ///< Seconds of the cross-fade into the animation.
        std::uint32_t stateHash = 0;           ///< Animator state hash of the animation.
        std::string triggerName;               ///< The animator trigger of the animation, kept for the look's tools.

        Entry() = default;
        /// With an exit record the entry has an exit time; without one its exit record is zero.
        Entry(float offset, std::optional<ExitTimeInfo> exit, float duration, float transitionDuration,
              std::uint32_t hash, std::string trigger);
    };

    using StateDictionary = SerializableDictionary<std::string, Entry>;
    using StateHashDictionary = SerializableDictionary<std::uint32_t, std::string>;

    struct BakedData {
        StateDictionary stateDictionary;
        StateHashDictionary stateHashDictionary;
    };

    BakedData bakedData;

    /// The entry of an ability-graph state by its GUID; none without one.
    [[nodiscard]] std::optional<Entry> Get(const std::string& stateGuid) const;
    /// The entry of the ability state an animator state plays; none for an unmapped state or a link without entry.
    [[nodiscard]] std::optional<Entry> Get(const engine::StateInfo& stateInfo) const;

    /// Stores or replaces the entry of an ability state.
    void AddAnimationData(const std::string& stateGuid, Entry entry);
    /// Stores or replaces the ability state an animator state plays.
    void MapAnimatorStateToAbilityState(std::uint32_t animatorStateHash, const std::string& stateGuid);
    void Clear();

    /// Copies both live maps into their lists, before writing.
    void OnBeforeSerialize();
    /// Rebuilds both maps from their lists, after reading (the state map first).
    void OnAfterDeserialize();

    /// Reads a table from its baked JSON file; throws kit::FieldError for a malformed file.
    static AbilityAnimationData Read(const std::filesystem::path& file);
    /// The table of a hero view (e.g. "heroes/tarvick"), read once from the content folder's
    /// "models/ability_animations/<hero>.json"; null when the hero has none.
    static std::shared_ptr<const AbilityAnimationData> ForHeroView(const std::string& view);
};

BOOST_DESCRIBE_STRUCT(AbilityAnimationData::ExitTimeInfo, (), (exitTimeInSeconds, transitionDuration, targetState))
BOOST_DESCRIBE_STRUCT(AbilityAnimationData::Entry, (),
                      (offsetInSeconds, hasExitTime, exitTimeInfo, animationDurationInSeconds,
                       transitionDurationInSeconds, stateHash, triggerName))
BOOST_DESCRIBE_STRUCT(AbilityAnimationData::StateDictionary, (), (serializedKeys, serializedValues))
BOOST_DESCRIBE_STRUCT(AbilityAnimationData::StateHashDictionary, (), (serializedKeys, serializedValues))
BOOST_DESCRIBE_STRUCT(AbilityAnimationData::BakedData, (), (stateDictionary, stateHashDictionary))
BOOST_DESCRIBE_STRUCT(AbilityAnimationData, (), (bakedData))

} // namespace client
