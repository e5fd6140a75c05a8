/*
 * Switches an ability's icon on with a new picture or off altogether, and its glow separately;
 * unset handles are skipped.
 */
#include "client/meta/heroes/ability_icon_ui.h"

namespace client::UI {

void AbilityIconUI::SetSprite(const std::string& sprite) {
    GetObject().SetActive(true);
    if (engine::ImageView* image = abilityImage.Get()) image->source = sprite;
}

void AbilityIconUI::SetGlow(bool on) {
    if (engine::Object* glow = glowObj.Get()) glow->SetActive(on);
}

void AbilityIconUI::Hide() {
    GetObject().SetActive(false);
}

} // namespace client::UI
