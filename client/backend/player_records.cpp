#include "client/backend/player_records.h"

#include "client/backend/json_text.h"
#include "client/backend/text_values.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <stdexcept>

namespace client {

namespace {

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

template <class T, class V>
RecordField<T> Field(const char* name, V T::* member) {
    RecordField<T> field{name, {}, {}};
    if constexpr (std::is_same_v<V, bool>) {
        field.text = [member](const T& record) { return BoolText(record.*member); };
        field.read = [member](T& record, std::string_view text) { record.*member = ReadFlag(text); };
    } else if constexpr (std::is_same_v<V, std::string>) {
        field.text = [member](const T& record) { return record.*member; };
        field.read = [member](T& record, std::string_view text) { record.*member = std::string(text); };
    } else if constexpr (std::is_same_v<V, double>) {
        field.text = [member](const T& record) { return NumberText(record.*member); };
        field.read = [member](T& record, std::string_view text) { record.*member = ReadNumber<double>(text); };
    } else {
        field.text = [member](const T& record) { return std::to_string(record.*member); };
        field.read = [member](T& record, std::string_view text) { record.*member = ReadNumber<V>(text); };
    }
    return field;
}

} // namespace

template <>
const std::vector<RecordField<PlayerData>>& FieldsOf<PlayerData>() {
    static const std::vector<RecordField<PlayerData>> fields{
        Field("viewAsAdmin", &PlayerData::viewAsAdmin),
        Field("selectedHeroId", &PlayerData::selectedHeroId),
        Field("pushNotificationToken", &PlayerData::pushNotificationToken),
        Field("referrerId", &PlayerData::referrerId),
        Field("userAgeInHours", &PlayerData::userAgeInHours),
    };
    return fields;
}

template <>
const std::vector<RecordField<ReadOnlyPlayerData>>& FieldsOf<ReadOnlyPlayerData>() {
    using R = ReadOnlyPlayerData;
    static const std::vector<RecordField<R>> fields{
        Field("canBeAdmin", &R::canBeAdmin),
        Field("experience", &R::experience),
        Field("medals", &R::medals),
        Field("rankedPoints", &R::rankedPoints),
        Field("winLossStreak", &R::winLossStreak),
        Field("partyStatus", &R::partyStatus),
        Field("hasReferredAnotherPlayer", &R::hasReferredAnotherPlayer),
        Field("matchesPlayed", &R::matchesPlayed),
        Field("nextRewardTime", &R::nextRewardTime),
    };
    return fields;
}

template <>
const std::vector<RecordField<PublicUserData>>& FieldsOf<PublicUserData>() {
    static const std::vector<RecordField<PublicUserData>> fields{
        Field("experience", &PublicUserData::experience),
        Field("partyStatus", &PublicUserData::partyStatus),
    };
    return fields;
}

std::string Jsonify(std::string_view text) {
    return "{ \"value\": " + JsonString(text) + " }";
}

namespace {
std::string ValueText(const boost::json::value& value) {
    if (!value.is_string() && !value.is_number() && !value.is_bool())
        throw std::invalid_argument("A stored value holds neither a text, a number nor a flag");
    return JsonValueText(value);
}
} // namespace

std::string Unjsonify(std::string_view value) {
    // The whole object is read when it is one; the slice after `{ "value":` covers the older spacings.
    boost::system::error_code error;
    boost::json::value whole = boost::json::parse(boost::json::string_view(value.data(), value.size()), error);
    if (!error && whole.is_object()) {
        if (const auto* member = whole.as_object().if_contains("value")) return ValueText(*member);
    }
    if (value.size() < 11) throw std::invalid_argument("A stored value is too short");
    return ValueText(ReadJson(value.substr(10, value.size() - 11)));
}

} // namespace client
