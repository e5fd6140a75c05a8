/*
 * Shows a count toward a goal on a slider, a text and a fill colour, and can run that count over
 * time. Set writes all three together; Configure stores a run and shows its start, and Update then
 * passes frame time to Advance until the end value is reached. Each widget is checked separately,
 * so a bar may lack any of them.
 */
#include "client/meta/progression/unlock_progress_bar.h"

#include "client/foundation/cached_string.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client::UI {

const std::string& UnlockProgressBar::CountText(std::int32_t have, std::int32_t need) {
    // The pair travels as one 64-bit key: have above, need below.
    static CachedString<std::int64_t> texts(nullptr, [](const std::int64_t& key) {
        const auto high = static_cast<std::int32_t>(key >> 32);
        const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(key & 0xffffffff));
        return std::to_string(high) + "/" + std::to_string(low);
    });
    // `need` goes through an unsigned type because a negative one would otherwise widen to set all
    // the upper bits and wipe out `have`. For 3 of 10 the upper half holds 3, the lower half 10,
    // and the text is "3/10".
    const std::int64_t key = (static_cast<std::int64_t>(have) << 32) | static_cast<std::uint32_t>(need);
    return texts.Get(key);
}

void UnlockProgressBar::Set(std::int32_t have, std::int32_t needed) {
    // What needs nothing is complete: a full bar that says so, never "0/0".
    if (needed <= 0) {
        ShowUnlocked();
        return;
    }
    // A surplus is cut to the goal, so 12 of 10 reads "10/10" in the complete colour.
    have = std::min(have, needed);
    if (engine::Slider* slider = unlockProgress.Get()) {
        slider->minValue = 0;
        slider->maxValue = static_cast<float>(needed);
        slider->SetValue(static_cast<float>(have), false);
    }
    if (engine::Text* text = unlockProgressText.Get()) text->text = CountText(have, needed);
    if (engine::ImageView* fill = sliderFill.Get()) fill->colour = have < needed ? colorIfIncomplete : colorIfComplete;
}

void UnlockProgressBar::ShowUnlocked() {
    if (engine::Slider* slider = unlockProgress.Get()) {
        slider->minValue = 0;
        slider->maxValue = 1;
        slider->SetValue(1, false);
    }
    if (engine::Text* text = unlockProgressText.Get()) text->text = "Unlocked";
    if (engine::ImageView* fill = sliderFill.Get()) fill->colour = colorIfComplete;
}

void AnimatedUnlockProgressBar::Configure(std::int32_t beforeHave, std::int32_t nowHave, std::int32_t needed,
                                          float animationTime) {
    currentAnimationTime = 0;
    animationTotalTime = animationTime;
    fromValue = beforeHave;
    toValue = nowHave;
    need = needed;
    Set(beforeHave, needed);
    animating = true;
}

// The value is drawn before the time is added, so the first step still shows the start. From 2 to
// 5 over one second in steps of 0.5, the values are 2, 3.5 and 5.
void AnimatedUnlockProgressBar::Advance(float deltaSeconds) {
    if (!animating) return;
    const float t = animationTotalTime > 0 ? std::clamp(currentAnimationTime / animationTotalTime, 0.0f, 1.0f) : 1.0f;
    const float value = static_cast<float>(fromValue) + static_cast<float>(toValue - fromValue) * t;
    Set(static_cast<std::int32_t>(value), need);
    // Has to follow Set, which has just put the whole number into the slider. At 3.5 the text says
    // 3 while the fill stands at 3.5.
    if (engine::Slider* slider = unlockProgress.Get()) slider->SetValue(value, false);
    currentAnimationTime += deltaSeconds;
    // The clamp makes `t` exactly 1 at the end, so the value lands on the target. Equal start and
    // end values finish on the first step.
    if (value == static_cast<float>(toValue)) {
        Set(toValue, need);
        animating = false;
    }
}

void AnimatedUnlockProgressBar::Update() {
    Advance(GetWorld().Clock().deltaTime);
}

} // namespace client::UI
