/*
 * Builds a hero's display record in layers: the roster entry first, then the progression catalogue
 * with the unlock counts, then the client assets with texts, traits and abilities. Later layers
 * overwrite or extend earlier ones, and a layer that is unavailable leaves the defaults in place,
 * so a hero can still be shown with partial data. Records are gathered anew on each request and
 * hold the item count of that moment.
 */
#include "client/meta/heroes/hero_info.h"

#include "client/assets/asset_db.h"
#include "client/assets/character_trait.h"
#include "client/assets/hero_client_data.h"
#include "client/backend/backend_singleton.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/heroes/ability_damage.h"
#include "client/meta/heroes/ability_demo.h"
#include "client/meta/progression/meta_content.h"
#include "platform/engine/platform/logger.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character_data.h"

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

namespace client {

namespace {

// A missing key and a value that is not a string both read as empty, which callers treat as "not
// authored".
std::string TextOf(const boost::json::object& object, std::string_view key) {
    const boost::json::value* value = object.if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The client database holds the heroes' texts and abilities; it loads on first need, as a match start would.
bool EnsureAssets() {
    if (AssetDB::Loaded()) return true;
    try {
        AssetDB::Init(false);
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("Hero screens: no client assets: ") + error.what());
    }
    // Asks again instead of assuming success, since a failed load is only logged; the next hero
    // gathered then tries once more.
    return AssetDB::Loaded();
}

/// The client data of an asset as baked: display texts and icons, whatever container holds them.
const boost::json::object* ClientJsonOf(std::string_view guid) {
    const AssetBase* asset = AssetDB::FindAsset(guid);
    return asset ? &asset->ClientJson() : nullptr;
}

void AddAssetData(HeroInfo& info) {
    if (!EnsureAssets()) return;
    const AssetBase* hero = AssetDB::FindAsset(std::string_view(info.guid));
    if (!hero) return;
    const boost::json::object& client = hero->ClientJson();
    if (const std::string text = TextOf(client, "description"); !text.empty()) info.description = text;
    if (const auto* data = dynamic_cast<const CharacterDataAsset*>(hero)) {
        for (const CharacterTrait* trait : TraitsOf(*data))
            info.traits.push_back({trait->GetTraitName(), trait->sprite});
        info.element = data->uiProperties.heroElement;
        info.difficulty = data->uiProperties.heroDifficulty;
        // Finds the enumerator's name by its value. If none matches, rosterClass stays unset and
        // the list by class falls back to heroClass.
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<HeroClass>>([&](auto kind) {
            if (kind.value == data->uiProperties.heroClass) info.rosterClass = kind.name;
        });
    }
    // Traits and labels come from the client asset, abilities from the simulation asset it wraps.
    // Without the latter the hero keeps what was filled in so far.
    const auto* character = dynamic_cast<const sim::CharacterData*>(&hero->AssetObject());
    if (!character) return;
    for (const auto& link : character->initialAbilities) {
        const AssetBase* ability = link.Guid ? AssetDB::FindAsset(std::string_view(*link.Guid)) : nullptr;
        const boost::json::object* data = link.Guid ? ClientJsonOf(*link.Guid) : nullptr;
        // Unresolved links are skipped, so positions in info.abilities need not equal those in
        // initialAbilities. The ability buttons index the former.
        if (!ability || !data) continue;
        AbilityInfo shown;
        shown.name = ability->Name();
        shown.displayName = TextOf(*data, "displayName");
        if (shown.displayName.empty()) shown.displayName = HeroInfo::PrettyAbilityName(shown.name);
        shown.description = TextOf(*data, "description");
        shown.icon = TextOf(*data, "icon");
        const auto* abilityData = dynamic_cast<const AbilityDataAsset*>(ability);
        // An authored damage text wins; otherwise the page reads what the ability's hits deal.
        if (abilityData != nullptr) shown.damage = abilityData->uiProperties.damageValue;
        if (shown.damage.empty() && AssetDB::Content() != nullptr)
            shown.damage = AbilityDamageText(*AssetDB::Content(), link.Guid.value_or(""));
        // Without a displayed cooldown the value stays unset, which the ability panel turns into a
        // hidden property.
        if (abilityData != nullptr)
            if (const DoneWithCooldownAsset* done = abilityData->DisplayedCooldown())
                shown.cooldownSeconds = done->CooldownInSeconds();
        // An authored clip path is used as it stands; the path derived from the name is empty
        // unless that file exists.
        shown.demo = abilityData && !abilityData->uiProperties.demo.empty()
                         ? abilityData->uiProperties.demo
                         : AbilityDemoPlayer::ClipOf(shown.name, AssetDB::ContentFolder());
        info.abilities.push_back(std::move(shown));
    }
}

HeroInfo Gather(const RoomCatalogue::Hero& hero) {
    HeroInfo info;
    info.guid = hero.guid;
    info.name = hero.name;
    info.displayName = hero.displayName.empty() ? hero.name : hero.displayName;
    info.icon = "icons/hero_" + Lower(hero.name) + ".svg";
    if (const MetaCatalogue* catalogue = MetaContent::Catalogue()) {
        // The roster names heroes by their asset, the catalogue by their display name: compare without case.
        for (const auto& [name, heroClass] : catalogue->heroClasses)
            if (Lower(name) == Lower(hero.name)) {
                // The catalogue's spelling replaces the roster's display name along with setting
                // the class.
                info.heroClass = heroClass;
                info.displayName = name;
            }
        for (const HeroUnlock& unlock : catalogue->items.heroes) {
            if (Lower(unlock.name) != Lower(hero.name)) continue;
            // A record without an item needs nothing, so its count is ignored and the hero is
            // unlocked.
            info.required = unlock.requiredItemGuid.empty() ? 0 : unlock.requiredCount;
            // Without a backend held stays 0, so a hero that needs 20 items shows 0 of 20.
            if (!unlock.requiredItemGuid.empty() && BackendSingleton::InstanceInitialized())
                info.held = BackendSingleton::Instance()->GetInventory().Count(unlock.requiredItemGuid);
        }
    }
    // Has to follow the catalogue step, whose count would otherwise lock a starter hero.
    if (hero.starter) info.required = 0;
    AddAssetData(info);
    return info;
}

} // namespace

float HeroInfo::UnlockProgress() const {
    // Also keeps the division below from a zero divisor.
    if (required <= 0) return 1;
    // 15 of 20 items give 0.75; 25 of 20 are cut to 1, so surplus items do not affect the sorting
    // by progress.
    return std::min(static_cast<float>(held) / static_cast<float>(required), 1.0f);
}

std::optional<HeroInfo> HeroInfo::Find(const std::string& guid) {
    const RoomCatalogue::Hero* hero = RoomCatalogue::Current().HeroByGuid(guid);
    if (!hero) return std::nullopt;
    return Gather(*hero);
}

std::vector<HeroInfo> HeroInfo::All() {
    std::vector<HeroInfo> heroes;
    for (const RoomCatalogue::Hero& hero : RoomCatalogue::Current().heroes) heroes.push_back(Gather(hero));
    return heroes;
}

std::string HeroInfo::PrettyAbilityName(const std::string& name) {
    std::string pretty;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Every later capital is split off, so a run of them is spaced out too: "HPUp" becomes "H
        // P Up".
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) pretty += ' ';
        pretty += name[i];
    }
    return pretty;
}

} // namespace client
