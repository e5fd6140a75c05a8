/*
 * Turns the text of a remote key into a field of the configuration record. ParseFieldRegionedOrNot
 * first tries the text as a per-region map and picks the entry of the wanted region; otherwise the
 * whole text goes to the field. The last part teaches the field system to read, write and copy the
 * override table as a JSON object.
 */
#include "client/backend/remote_config_data.h"

#include "client/backend/player_records.h"
#include "client/backend/text_values.h"

#include <boost/json/parse.hpp>

#include <stdexcept>

namespace client {

std::map<std::string, std::string> RemoteConfigData::Attribution::GetAttribution() const {
    std::map<std::string, std::string> map;
    // Tests presence, not content: a field set to an empty text still gets its entry.
    if (channel) map["~channel"] = *channel;
    if (feature) map["~feature"] = *feature;
    if (campaign) map["~campaign"] = *campaign;
    return map;
}

std::optional<std::map<GameRegion::Tag, std::string>> TryParseRegionedField(std::string_view text) {
    boost::system::error_code error;
    // The error_code form reports bad JSON without throwing, so plain text such as hello simply
    // counts as not regional.
    boost::json::value value = boost::json::parse(boost::json::string_view(text.data(), text.size()), error);
    // An empty object is a value of its own (the empty override table), never a per-region map.
    if (error || !value.is_object() || value.as_object().empty()) return std::nullopt;
    std::map<GameRegion::Tag, std::string> regions;
    for (const auto& [key, member] : value.as_object()) {
        auto tag = GameRegion::TagFromName(std::string_view(key.data(), key.size()));
        // One member that is no region name disqualifies the whole object, which lets ordinary
        // JSON object values pass through untouched.
        if (!tag) return std::nullopt;
        regions[*tag] = JsonValueText(member);
    }
    return regions;
}

void ParseFieldRegionedOrNot(RemoteConfigData& data, std::string_view key, std::string_view text,
                             GameRegion::Tag region) {
    if (auto regions = TryParseRegionedField(text)) {
        auto found = regions->find(region);
        // Falling back to the whole text would store the map itself as the value, so a missing
        // region is an error. It is thrown before the record is touched.
        if (found == regions->end())
            throw std::invalid_argument("The per-region value of " + std::string(key) + " has no " +
                                        std::string(GameRegion::TagName(region)));
        SetRecordField(data, key, found->second);
        return;
    }
    SetRecordField(data, key, text);
}

} // namespace client

kit::FieldType kit::FieldTypeMaker<client::RemoteConfigData::AssetOverrides>::Make() {
    using Overrides = client::RemoteConfigData::AssetOverrides;
    FieldType type;
    type.name = "AssetOverrides";
    type.kind = FieldKind::Value;
    type.write = [](const void* v, const WriteContext&) {
        boost::json::object object;
        for (const auto& [key, value] : static_cast<const Overrides*>(v)->data) object[key] = value;
        return boost::json::value(std::move(object));
    };
    type.read = [](void* v, const boost::json::value& json, ReadContext& context) {
        if (!json.is_object()) context.Fail("expected a JSON object of override texts, got " + fields::Describe(json));
        // Filled apart and moved in at the end: the read replaces the old table instead of merging
        // into it, and an exception midway leaves the target as it was.
        Overrides overrides;
        for (const auto& [key, value] : json.get_object())
            overrides.data[std::string(key)] = client::JsonValueText(value);
        *static_cast<Overrides*>(v) = std::move(overrides);
    };
    type.copy = fields::CopyByAssignment<Overrides>;
    return type;
}
