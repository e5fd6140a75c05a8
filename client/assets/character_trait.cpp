/*
 * Resolves the trait GUIDs of a hero to their loaded containers; a GUID listed twice gives its
 * trait twice.
 */
#include "client/assets/character_trait.h"

#include "client/assets/asset_db.h"

namespace client {

std::vector<const CharacterTrait*> TraitsOf(const CharacterDataAsset& hero) {
    std::vector<const CharacterTrait*> traits;
    for (const std::string& guid : hero.uiProperties.traits)
        if (const auto* trait = AssetDB::FindAsset<CharacterTrait>(std::string_view(guid))) traits.push_back(trait);
    return traits;
}

} // namespace client
