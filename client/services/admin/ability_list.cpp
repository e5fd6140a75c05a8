/*
 * Gathers the abilities of the client asset database and puts them in one repeatable order, so
 * that a position in the list means the same ability as long as the database is unchanged.
 */
#include "client/services/admin/ability_list.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "platform/kit/ascii_case.h"

#include <algorithm>
#include <string>

namespace client {

std::vector<const AbilityDataAsset*> AbilityListAll::Abilities() const {
    std::vector<const AbilityDataAsset*> abilities;
    if (!AssetDB::Loaded()) return abilities;
    for (const AbilityDataAsset* ability : AssetDB::AllOf<AbilityDataAsset>()) abilities.push_back(ability);
    // Names alike but for letter case go as written; the GUID keeps the order total.
    std::ranges::sort(abilities, [](const AbilityDataAsset* a, const AbilityDataAsset* b) {
        const std::string left = kit::AsciiLowercase(a->Name());
        const std::string right = kit::AsciiLowercase(b->Name());
        // For "Bolt", "arc" and "Arc", the lowercase keys put both arcs before "Bolt"; the names
        // as written then put "Arc" before "arc".
        if (left != right) return left < right;
        if (a->Name() != b->Name()) return a->Name() < b->Name();
        return a->AssetObject().Guid() < b->AssetObject().Guid();
    });
    return abilities;
}

} // namespace client
