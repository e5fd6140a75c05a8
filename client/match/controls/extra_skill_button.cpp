/*
 * Chooses what the bottom centre button shows by scanning the local hero's input slots each frame
 * and taking the first that fits. Nothing is carried over from the frame before.
 */
#include "client/match/controls/extra_skill_button.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/match/local_player_queries.h"
#include "sim/state/entities.h"

namespace client {

void ExtraSkillButton::Step() {
    // Cleared before any early return, so a missing hero or no matching slot leaves the button
    // hidden without an old index or icon.
    skillButton.active = false;
    skillButton.inputIdx.reset();
    skillButton.iconFile.clear();
    const sim::Character* hero = LocalPlayerQueries::LocalCharacter();
    if (hero == nullptr) return;
    for (int i = 0; i < sim::CharacterFields::inputsSize; ++i) {
        const sim::Character_Input& slot = hero->Fields.inputs[i];
        if (!slot.active) continue;
        const auto* input = AssetDB::FindAsset<CharacterInputAsset>(slot._template._id);
        if (input == nullptr || input->buttonPlacement != ButtonPlacement::BottomCenter) continue;
        skillButton.active = true;
        skillButton.inputIdx = i;
        skillButton.iconFile = input->SkillIcon(hero->Fields, slot.state);
        return;
    }
}

} // namespace client
