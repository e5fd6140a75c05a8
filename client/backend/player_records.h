#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The record that the client writes: one storage object per field.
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

/// One field of a stored record: its storage key, its plain text and the reading of that text.
template <class T>
struct RecordField {
    const char* name;
    std::function<std::string(const T&)> text;
    /// Throws std::invalid_argument for a text that is not of the field's type.
    std::function<void(T&, std::string_view)> read;
};

/// The fields of a record type in declaration order.
template <class T>
const std::vector<RecordField<T>>& FieldsOf();

/// The stored form of a field's text: `{ "value": ` + the text as a JSON string + ` }`.
std::string Jsonify(std::string_view text);
/// The text held by a stored value, in either spacing, as a JSON string, number or flag. Throws
/// std::invalid_argument for any other form.
std::string Unjsonify(std::string_view value);

} // namespace client
