#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// An item asset: its guid is its identity on the backend.
struct Item {
    std::string guid;
    /// The asset's own name.
    std::string name;
    std::string nameOverride;
    /// The item's picture: the name of its icon.
    std::string visuals;

    std::string PrettyName() const { return nameOverride.empty() ? name : nameOverride; }
    bool operator==(const Item& other) const { return guid == other.guid; }
};

/// A hero as far as unlocking goes: it is unlocked once the inventory holds `requiredCount` of its item.
struct HeroUnlock {
    std::string name;
    std::string requiredItemGuid;
    std::int32_t requiredCount = 1;
};

/// The item assets and the hero list of the game, in list order.
struct ItemCatalogue {
    std::vector<Item> items;
    std::vector<HeroUnlock> heroes;

    /// The first item with `guid`; throws std::invalid_argument when no item has it.
    const Item& ItemByGuid(std::string_view guid) const;
};

/// The player's items: guid -> count.
class Inventory {
public:
    struct Entry {
        std::int32_t count = 0;
    };

    void Add(const Item& item, std::int32_t count);
    std::int32_t Count(const Item& item) const { return Count(item.guid); }
    std::int32_t Count(std::string_view guid) const;
    Inventory Copy() const { return *this; }
    /// Reads {"guid":{"count":n}}; throws std::invalid_argument for any other form.
    static Inventory Parse(std::string_view text);
    std::string ToString() const;
    const std::map<std::string, Entry, std::less<>>& Entries() const { return entries_; }

    /// A live read-only view of an inventory object.
    class ReadOnly {
    public:
        explicit ReadOnly(std::shared_ptr<const Inventory> inventory) : inventory_(std::move(inventory)) {}
        std::int32_t Count(const Item& item) const { return inventory_->Count(item); }
        std::int32_t Count(std::string_view guid) const { return inventory_->Count(guid); }
        std::string ToString() const { return inventory_->ToString(); }
        Inventory Copy() const { return inventory_->Copy(); }

    private:
        std::shared_ptr<const Inventory> inventory_;
    };

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

/// One grant as the reveal screens show it.
struct InventoryChange {
    Item item;
    std::int32_t count = 0;
    /// Heroes, in hero-list order, that this grant unlocked.
    std::vector<HeroUnlock> unlockedHeroes;
};

/// Adds each grant to `inventory` in order and tells which heroes each one unlocked.
std::vector<InventoryChange> AddAndComputeChanges(Inventory& inventory, const std::vector<HeroUnlock>& heroes,
                                                  const std::vector<std::pair<Item, std::int32_t>>& grants);

} // namespace client

/// Items hash by their guid, as they compare.
template <>
struct std::hash<client::Item> {
    std::size_t operator()(const client::Item& item) const noexcept { return std::hash<std::string>()(item.guid); }
};
