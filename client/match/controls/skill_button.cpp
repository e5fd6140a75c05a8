#include "client/match/controls/skill_button.h"

#include <algorithm>
#include <cmath>

namespace client {

void SkillButton::Animate(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    for (float& age : cooldownFeedback_) age += seconds;
    std::erase_if(cooldownFeedback_, [](float age) { return age >= CooldownMarkSeconds; });
}

} // namespace client
