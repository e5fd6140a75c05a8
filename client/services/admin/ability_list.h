#pragma once

#include <vector>

namespace client {

class AbilityDataAsset;

/// A list of abilities that the admin tools offer.
class AbilityList {
public:
    virtual ~AbilityList() = default;
    /// The abilities, in the list's order.
    [[nodiscard]] virtual std::vector<const AbilityDataAsset*> Abilities() const = 0;
};

/// Every ability of the client asset database, by asset name (letter case aside, then as written); empty while
/// the database is not loaded.
class AbilityListAll final : public AbilityList {
public:
    [[nodiscard]] std::vector<const AbilityDataAsset*> Abilities() const override;
};

} // namespace client
