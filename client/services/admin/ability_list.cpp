#include "client/services/admin/ability_list.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace client {

namespace {

std::string Folded(const std::string& text) {
    std::string folded = text;
    std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

} // namespace

std::vector<const AbilityDataAsset*> AbilityListAll::Abilities() const {
    std::vector<const AbilityDataAsset*> abilities;
    if (!AssetDB::Loaded()) return abilities;
    for (const AbilityDataAsset* ability : AssetDB::AllOf<AbilityDataAsset>()) abilities.push_back(ability);
    // Names alike but for letter case go as written; the GUID keeps the order total.
    std::ranges::sort(abilities, [](const AbilityDataAsset* a, const AbilityDataAsset* b) {
        const std::string left = Folded(a->Name());
        const std::string right = Folded(b->Name());
        if (left != right) return left < right;
        if (a->Name() != b->Name()) return a->Name() < b->Name();
        return a->AssetObject().Guid() < b->AssetObject().Guid();
    });
    return abilities;
}

} // namespace client
