/*
 * Moves stacked sliders along one progress value with a small state machine. Refresh loads the
 * boundaries and targets, StartAnimation picks a slider, and Step advances the progress each frame
 * until it meets the target or crosses a boundary. A crossing shows as a difference between the
 * stored segment, whose range the sliders have, and the one computed from the progress. After the
 * pause ReenterAnimation continues with the same slider and callback.
 */
#include "client/meta/progression/progress_bonus_bar.h"

#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace client::UI {

namespace {

// The cast drops the fraction, so 99.9 reads "99".
std::string Number(float value) {
    return std::to_string(static_cast<std::int64_t>(value));
}

} // namespace

void ProgressBonusBar::Refresh(std::vector<float> startAndEndPoints, std::vector<float> sliderTargets,
                               float currentProgress, CapText toEndCapString, std::function<void()> sliderFull) {
    progress_ = currentProgress;
    points_ = std::move(startAndEndPoints);
    targets_ = std::move(sliderTargets);
    capText_ = toEndCapString ? std::move(toEndCapString) : CapText(Number);
    sliderFull_ = std::move(sliderFull);
    // Forgets the shown segment, so that new boundaries are applied even when the segment's index
    // stays the same.
    sliderStartIdx_.reset();
    UpdateSliderEndpoints();
}

std::size_t ProgressBonusBar::SliderStartIdx() const {
    // Past the last boundary the bar stays on its last segment.
    if (points_.size() < 2) return 0;
    // A boundary belongs to the segment that starts there: with boundaries 0, 100 and 250,
    // progress 99 gives 0, while 100 gives 1 and so does 300.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        if (points_[i + 1] > progress_) return i;
    return points_.size() - 2;
}

engine::Slider* ProgressBonusBar::Current() const {
    return Animating_currentSliderIdx < sliders.size() ? sliders[Animating_currentSliderIdx].Get() : nullptr;
}

// A slider without a target counts as already there.
float ProgressBonusBar::Target() const {
    return Animating_currentSliderIdx < targets_.size() ? targets_[Animating_currentSliderIdx] : progress_;
}

void ProgressBonusBar::UpdateSliderEndpoints() {
    if (points_.size() < 2) return;
    const std::size_t i = SliderStartIdx();
    // Caps and ranges are rewritten only when the segment changes.
    if (sliderStartIdx_ == i) return;
    sliderStartIdx_ = i;
    if (engine::Text* text = startCapText.Get()) text->text = capText_(points_[i]);
    if (engine::Text* text = endCapText.Get()) text->text = capText_(points_[i + 1]);
    for (const auto& handle : sliders)
        if (engine::Slider* slider = handle.Get()) {
            slider->minValue = points_[i];
            slider->maxValue = points_[i + 1];
        }
    UpdateAllSliders();
}

void ProgressBonusBar::UpdateAllSliders() const {
    for (const auto& handle : sliders)
        if (engine::Slider* slider = handle.Get()) UpdateSlider(*slider);
}

// The order matters: the sound of the old state stops first, then `setup` stores the slider and
// callback, and only then does the entry action run, since entering Animating reads the new
// target.
void ProgressBonusBar::ChangeState(State next, const std::function<void()>& setup) {
    if (state_ == State::Animating)
        if (engine::SoundSource* sound = gainingExpAudio.Get()) sound->Stop();
    timeInState_ = 0;
    state_ = next;
    if (setup) setup();
    switch (next) {
    case State::Stopped:
        // Moved out first: the callback may start the next animation, which sets a new one.
        if (auto finished = std::exchange(Animating_whenFinished, nullptr)) finished();
        break;
    case State::Animating:
        UpdateSliderEndpoints();
        if (engine::SoundSource* sound = gainingExpAudio.Get(); sound && Target() - progress_ >= minExpForSound)
            sound->Play();
        break;
    case State::LevelUp:
        if (sliderFull_) {
            // Runs a copy, because the callback may call Refresh, which replaces `sliderFull_`
            // while it is still executing.
            auto full = sliderFull_;
            full();
        }
        break;
    }
}

void ProgressBonusBar::StartAnimation(std::size_t index, std::function<void()> whenFinished) {
    ChangeState(State::Animating, [&] {
        Animating_currentSliderIdx = index;
        Animating_whenFinished = std::move(whenFinished);
    });
}

void ProgressBonusBar::StartAnimation(const engine::Slider& slider, std::function<void()> whenFinished) {
    const auto found =
        std::find_if(sliders.begin(), sliders.end(),
                     [&slider](const engine::Handle<engine::Slider>& handle) { return handle.Get() == &slider; });
    if (found == sliders.end()) throw std::invalid_argument("ProgressBonusBar: the slider is not one of the bar's");
    StartAnimation(static_cast<std::size_t>(found - sliders.begin()), std::move(whenFinished));
}

void ProgressBonusBar::ReenterAnimation() {
    // Entering Animating does not run the callback, so it survives the pause and fires on the
    // final stop.
    StartAnimation(Animating_currentSliderIdx, std::exchange(Animating_whenFinished, nullptr));
}

void ProgressBonusBar::NextSliderState() {
    switch (state_) {
    case State::LevelUp:
        ReenterAnimation();
        break;
    case State::Animating:
        // Only the progress jumps; the next Step notices the arrival or the crossing. With target
        // 180 and a segment ending at 100, the tap moves to 100 and Step then enters LevelUp.
        if (engine::Slider* slider = Current())
            progress_ = std::min(Target(), std::floor(slider->maxValue));
        else
            progress_ = Target();
        break;
    case State::Stopped:
        break;
    }
}

void ProgressBonusBar::Update() {
    Step(GetWorld().Clock().deltaTime);
}

void ProgressBonusBar::Step(float deltaSeconds) {
    timeInState_ += deltaSeconds;
    if (state_ == State::Animating) {
        progress_ += deltaSeconds * sliderAnimationSpeed;
        if (engine::Slider* slider = Current()) UpdateSlider(*slider);
        // The boundary is tested before the target, so a target lying exactly on a boundary still
        // reports its finished segment. With boundaries 0, 100, 250 and target 100, reaching 100
        // enters LevelUp, and the bar stops only after the pause.
        if (sliderStartIdx_ && *sliderStartIdx_ < SliderStartIdx())
            ChangeState(State::LevelUp);
        else if (progress_ >= Target())
            ChangeState(State::Stopped);
    } else if (state_ == State::LevelUp && timeInState_ >= sliderFullDelay) {
        if (progress_ < Target())
            ReenterAnimation();
        else
            ChangeState(State::Stopped);
    }
}

} // namespace client::UI
