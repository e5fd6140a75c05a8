#pragma once

#include "platform/engine/data/field_table.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace client {

/// The three stored records. Each is kept as one storage object per field, keyed by the field's name; their field
/// lists (below) give the keys and their order, and `DictionaryConversions` their texts.

/// The record that the client writes.
struct PlayerData {
    bool viewAsAdmin = false;
    std::string selectedHeroId;
    std::string pushNotificationToken;
    std::string referrerId;
    /// Hours since the account was created, as last computed by the client; -1 before.
    double userAgeInHours = -1;
};

/// The record that only the backend writes.
struct ReadOnlyPlayerData {
    bool canBeAdmin = false;
    std::int32_t experience = 0;
    std::int32_t medals = 0;
    std::int32_t rankedPoints = 0;
    std::int32_t winLossStreak = 0;
    /// A user status number; -2 is unknown.
    std::int32_t partyStatus = -2;
    bool hasReferredAnotherPlayer = false;
    std::int32_t matchesPlayed = 0;
    /// Unix milliseconds (UTC) of the next countdown reward.
    std::int64_t nextRewardTime = 0;
};

/// What other players read of a user; its keys are shared with the read-only record.
struct PublicUserData {
    std::int32_t experience = 0;
    std::int32_t partyStatus = -2;
};

BOOST_DESCRIBE_STRUCT(PlayerData, (), (viewAsAdmin, selectedHeroId, pushNotificationToken, referrerId, userAgeInHours))
BOOST_DESCRIBE_STRUCT(ReadOnlyPlayerData, (),
                      (canBeAdmin, experience, medals, rankedPoints, winLossStreak, partyStatus,
                       hasReferredAnotherPlayer, matchesPlayed, nextRewardTime))
BOOST_DESCRIBE_STRUCT(PublicUserData, (), (experience, partyStatus))

/// Sets the field named `key` of a record from its text: flags "true" or "false" in any case, whole numbers in
/// decimal that fit the field, decimals, texts unchanged, an enumerator by name or number, an optional field from
/// the text of its value (an empty text is none), lists, maps, records and whole values from JSON. Throws
/// std::invalid_argument for an unknown key or a text that is not of the field's type; the field then keeps its
/// value.
void SetRecordField(const engine::FieldTable& fields, void* record, std::string_view key, std::string_view text);

template <class T>
void SetRecordField(T& record, std::string_view key, std::string_view text) {
    SetRecordField(engine::FieldsOf<T>(), &record, key, text);
}

/// The stored form of a field's text: `{ "value": ` + the text as a JSON string + ` }`.
std::string Jsonify(std::string_view text);
/// The text held by a stored value, in either spacing, as a JSON string, number or flag. Throws
/// std::invalid_argument for any other form.
std::string Unjsonify(std::string_view value);

} // namespace client
