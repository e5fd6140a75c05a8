#pragma once

#include "client/assets/hero_client_data.h"
#include "sim/content/authored_data.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client {

/// A trait of a hero ("Nimble", "Reflects shots") as the hero's page shows it: a name and a badge.
class CharacterTrait : public DescribedAsset<CharacterTrait, sim::CharacterTrait> {
public:
    using DescribedAsset::DescribedAsset;

    std::string traitOverrideName;
    std::string sprite; ///< The badge's image path.

    /// `traitOverrideName` unless it is empty, else the trait asset's name.
    [[nodiscard]] const std::string& GetTraitName() const {
        return traitOverrideName.empty() ? Name() : traitOverrideName;
    }
    [[nodiscard]] const std::string& GetTraitSprite() const { return sprite; }
};
BOOST_DESCRIBE_STRUCT(CharacterTrait, (), (traitOverrideName, sprite))

/// The traits of a hero, in the order its `uiProperties.traits` names them; names of no trait are left out.
[[nodiscard]] std::vector<const CharacterTrait*> TraitsOf(const CharacterDataAsset& hero);

} // namespace client
