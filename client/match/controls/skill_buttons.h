#pragma once

#include "client/match/controls/skill_button.h"
#include "client/match/ui_skill.h"

#include <array>
#include <cstdint>
#include <vector>

namespace client {

/// The bottom-right group of ability buttons: one placed button per ability slot, of which only those of the
/// local hero's filled slots are shown. The k-th shown button presses the k-th filled slot and shows its
/// ability, so a hero with slots 0, 1 and 3 gets three buttons pressing 0, 1 and 3.
class SkillButtons {
public:
    SkillButtons() = default;
    SkillButtons(const SkillButtons&) = delete;
    SkillButtons& operator=(const SkillButtons&) = delete;

    /// The placed buttons in the group's order, one per ability slot.
    std::array<SkillButton, UISkill::Slots> layoutOrder;

    /// Whether the button list has been built (a hero with at least one ability was seen).
    [[nodiscard]] bool Initialized() const { return initialized_; }
    /// The shown buttons, in the group's order; the list is rebuilt only when the set of slots changes.
    [[nodiscard]] const std::vector<SkillButton*>& skillButtons() const { return skillButtons_; }
    /// The filled ability slots, ascending: the k-th is pressed by the k-th shown button.
    [[nodiscard]] const std::vector<int>& skillIdxs() const { return skillIdxs_; }
    [[nodiscard]] auto begin() const { return skillButtons_.begin(); }
    [[nodiscard]] auto end() const { return skillButtons_.end(); }

    /// One rendered frame: shows the buttons of the filled slots, rebuilds the list when they changed, and sets
    /// each shown button's icon and input slot.
    void Step();

private:
    void KeepOneForEachAbility(const std::array<std::int32_t, UISkill::Slots>& abilities);
    void InitializeSkillIcons(const std::array<std::int32_t, UISkill::Slots>& abilities);

    bool initialized_ = false;
    std::vector<SkillButton*> skillButtons_;
    std::vector<int> currentButtonsInLayoutOrder_;
    std::vector<int> prevButtonsInLayoutOrder_;
    std::vector<std::int32_t> skillButtonIcons_;
    std::vector<int> skillIdxs_;
};

} // namespace client
