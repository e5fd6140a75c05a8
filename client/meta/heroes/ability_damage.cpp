/*
 * Collects the damage amounts of an ability by walking its baked assets breadth first from the
 * ability's guid. Each asset's fields are written out as JSON, from which one helper reads the
 * asset's own damage and another gathers every string. Strings that the baked content knows as
 * assets join the queue, so links are followed without a list of link fields. The set of seen
 * guids ends the walk when assets link in a circle.
 */
#include "client/meta/heroes/ability_damage.h"

#include "platform/kit/fp.h"
#include "sim/content/asset_classes.h"
#include "sim/content/baked_content.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <set>
#include <vector>

namespace client {

namespace {

/// Classes whose links lead out of the ability: to a hero, another ability, a mode or a map.
bool LeavesTheAbility(std::string_view className) {
    // The starting ability is itself an "AbilityData", so the walk exempts its guid from this
    // test; without that nothing would be read at all.
    return className == "CharacterData" || className == "AbilityData" || className == "Map" ||
           className.ends_with("Rules") || className == "Singleplayer";
}

std::string Amount(std::int64_t raw) {
    const double value = kit::FP::FromRaw(raw).AsDouble();
    char text[32];
    // A value within 0.05 of a whole number prints without decimals: 19.96 reads "20", while 7.5
    // reads "7.5".
    if (std::abs(value - std::round(value)) < 0.05)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::optional<std::int64_t> RawOf(const boost::json::object& fields, std::string_view key) {
    const boost::json::value* value = fields.if_contains(key);
    if (value == nullptr || !value->is_int64()) return std::nullopt;
    return value->as_int64();
}

/// The damage an asset deals itself, or empty.
std::string DamageOf(std::string_view className, const boost::json::object& fields) {
    if (className == "DamageOnCollision" || className == "TakeDamage") {
        const auto raw = RawOf(fields, "damage");
        // Empty means no damage here, and the walk adds nothing for it; a missing, zero or
        // negative amount ends the same way.
        if (!raw || *raw <= 0) return {};
        const boost::json::value* units = fields.if_contains("units");
        const bool perSecond = units && units->is_string() && units->as_string() == "PerSecond";
        return Amount(*raw) + (perSecond ? "/s" : "");
    }
    if (className == "TakesDamageOverTime") {
        const auto raw = RawOf(fields, "damagePerSecond");
        return raw && *raw > 0 ? Amount(*raw) + "/s" : std::string();
    }
    return {};
}

/// Every text of `value`, nested lists and records included: the GUIDs a record's links hold are among them.
void TextsOf(const boost::json::value& value, std::vector<std::string>& texts) {
    if (value.is_string()) {
        texts.emplace_back(value.as_string());
    } else if (value.is_array()) {
        for (const auto& entry : value.as_array()) TextsOf(entry, texts);
    } else if (value.is_object()) {
        for (const auto& member : value.as_object()) TextsOf(member.value(), texts);
    }
}

} // namespace

std::string AbilityDamageText(const sim::BakedContent& content, std::string_view abilityGuid) {
    std::vector<std::string> amounts;
    // Guids are marked when queued, not when visited, so an asset linked from two places enters
    // the queue once.
    std::set<std::string, std::less<>> seen{std::string(abilityGuid)};
    std::deque<std::string> pending{std::string(abilityGuid)};
    while (!pending.empty()) {
        const std::string guid = std::move(pending.front());
        pending.pop_front();
        kit::Asset* asset = content.Find(guid);
        const sim::AssetClass* type = asset ? sim::ClassOf(*asset) : nullptr;
        if (type == nullptr || type->fields == nullptr) continue;
        if (guid != abilityGuid && LeavesTheAbility(type->name)) continue;
        const boost::json::object fields = type->fields->Write(type->object(*asset));
        // Duplicates are found by their printed text: two hits of 20 show once, but "8" and "8/s"
        // stay apart.
        if (std::string amount = DamageOf(type->name, fields);
            !amount.empty() && std::ranges::find(amounts, amount) == amounts.end())
            amounts.push_back(std::move(amount));
        std::vector<std::string> texts;
        TextsOf(fields, texts);
        for (std::string& text : texts)
            if (!seen.contains(text) && content.Find(text) != nullptr) {
                // The set takes its copy first, because the next line moves the text into the
                // queue.
                seen.insert(text);
                pending.push_back(std::move(text));
            }
    }
    std::string line;
    for (const std::string& amount : amounts) line += (line.empty() ? "" : ", ") + amount;
    return line;
}

} // namespace client
