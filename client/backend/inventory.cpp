/*
 * Keeps item counts by guid, reads and writes them as JSON, and works out which heroes a series of
 * grants unlocks. Counts come in through Parse or Add and go out through Count or ToString.
 * Whether a hero is unlocked is not stored but derived from the counts each time it is needed.
 */
#include "client/backend/inventory.h"

#include "client/backend/json_text.h"

#include <boost/json/serialize.hpp>

#include <set>
#include <stdexcept>

namespace client {

// The reference points into `items`, so it must not be kept across a change to that vector.
const Item& ItemCatalogue::ItemByGuid(std::string_view guid) const {
    for (const Item& item : items)
        if (item.guid == guid) return item;
    throw std::invalid_argument("No item has the guid " + std::string(guid));
}

// A guid not held yet starts from 0. An entry whose count comes back to 0 stays in the map and is
// still written by ToString.
void Inventory::Add(const Item& item, std::int32_t count) {
    entries_[item.guid].count += count;
}

std::int32_t Inventory::Count(std::string_view guid) const {
    auto found = entries_.find(guid);
    return found == entries_.end() ? 0 : found->second.count;
}

Inventory Inventory::Parse(std::string_view text) {
    Inventory inventory;
    for (const auto& [guid, value] : ReadJsonObject(text)) {
        if (!value.is_object()) throw std::invalid_argument("An inventory entry is not an object");
        inventory.entries_[std::string(guid)].count = Narrow(IntegerMember(value.as_object(), "count"));
    }
    return inventory;
}

std::string Inventory::ToString() const {
    boost::json::object object;
    for (const auto& [guid, entry] : entries_) object[guid] = boost::json::object{{"count", entry.count}};
    return boost::json::serialize(object);
}

namespace {
bool IsUnlocked(const HeroUnlock& hero, const Inventory& inventory) {
    return inventory.Count(hero.requiredItemGuid) >= hero.requiredCount;
}
} // namespace

std::vector<InventoryChange> AddAndComputeChanges(Inventory& inventory, const std::vector<HeroUnlock>& heroes,
                                                  const std::vector<std::pair<Item, std::int32_t>>& grants) {
    std::vector<InventoryChange> changes;
    for (const auto& [item, count] : grants) {
        // Taken anew for each grant, so that a hero is listed with the grant that crosses its
        // threshold: with 1 held, 3 required and grants of 1 and 2, the second change lists it.
        // The set yields ascending indices, which keeps hero-list order.
        std::set<std::size_t> locked;
        for (std::size_t i = 0; i < heroes.size(); ++i)
            if (!IsUnlocked(heroes[i], inventory)) locked.insert(i);
        inventory.Add(item, count);
        InventoryChange change{item, count, {}};
        for (std::size_t i : locked)
            if (IsUnlocked(heroes[i], inventory)) change.unlockedHeroes.push_back(heroes[i]);
        changes.push_back(std::move(change));
    }
    return changes;
}

} // namespace client
