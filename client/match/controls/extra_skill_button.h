#pragma once

#include "client/match/controls/skill_button.h"

namespace client {

/// The button at the bottom centre for the first of the local hero's inputs that asks to sit there (such as the
/// bomb action); hidden while the hero has none.
class ExtraSkillButton {
public:
    SkillButton skillButton;

    /// One rendered frame: picks the first active input slot (0 to 7) whose container places its button at the
    /// bottom centre, and shows its icon; with none (or no local hero) the button is hidden and not pressable.
    void Step();
};

} // namespace client
