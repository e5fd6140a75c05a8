/*
 * Matches the placed buttons to the local hero's filled ability slots. Each Step marks which
 * buttons are active, rebuilds the list of shown buttons if that set changed, and then binds slot
 * and ability to every button in the list. The list points into `layoutOrder`, a member array of a
 * class that cannot be copied, so the pointers stay valid.
 */
#include "client/match/controls/skill_buttons.h"

#include "client/match/local_player_queries.h"

namespace client {

void SkillButtons::KeepOneForEachAbility(const std::array<std::int32_t, UISkill::Slots>& abilities) {
    currentButtonsInLayoutOrder_.clear();
    for (std::size_t k = 0; k < layoutOrder.size(); ++k) {
        // Abilities 7, 0, 9, 4 make buttons 0, 2 and 3 active and give the list 0, 2, 3.
        layoutOrder[k].active = abilities[k] != 0;
        if (layoutOrder[k].active) currentButtonsInLayoutOrder_.push_back(static_cast<int>(k));
    }
}

void SkillButtons::InitializeSkillIcons(const std::array<std::int32_t, UISkill::Slots>& abilities) {
    UISkill::GetAbilityIndices(skillIdxs_);
    skillButtonIcons_.clear();
    for (std::size_t k = 0; k < skillButtons_.size(); ++k) {
        SkillButton& button = *skillButtons_[k];
        // A button with no slot left for it loses its input index, which makes Hit refuse it.
        if (k >= skillIdxs_.size()) {
            button.inputIdx.reset();
            button.ability = 0;
            continue;
        }
        const int slot = skillIdxs_[k];
        button.ability = abilities[static_cast<std::size_t>(slot)];
        button.inputIdx = slot;
        skillButtonIcons_.push_back(button.ability);
    }
}

void SkillButtons::Step() {
    if (!LocalPlayerQueries::LocalPlayer().has_value()) return;
    const auto& abilities = UISkill::CacheAbilities();
    KeepOneForEachAbility(abilities);
    // The previous list starts empty, so a hero without abilities does not count as initialized.
    // The rebuild must precede InitializeSkillIcons, which walks the new list.
    if (currentButtonsInLayoutOrder_ != prevButtonsInLayoutOrder_) {
        prevButtonsInLayoutOrder_ = currentButtonsInLayoutOrder_;
        skillButtons_.clear();
        for (const int k : currentButtonsInLayoutOrder_)
            skillButtons_.push_back(&layoutOrder[static_cast<std::size_t>(k)]);
        initialized_ = true;
    }
    InitializeSkillIcons(abilities);
}

} // namespace client
