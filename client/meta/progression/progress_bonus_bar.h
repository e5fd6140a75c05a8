#pragma once

#include "platform/engine/audio/sound_source.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// A segmented bar that fills part by part: stacked sliders on one range, one per part of a reward, each
/// animated from the current progress to its running total. Crossing a boundary pauses, reports the finished
/// segment (a level-up, a victory-road reward) and moves the bar to the next segment.
class ProgressBonusBar : public engine::Component {
public:
    enum class State { Stopped, Animating, LevelUp };

    float sliderAnimationSpeed = 40; ///< Progress units a second.
    std::vector<engine::Handle<engine::Slider>> sliders;
    engine::Handle<engine::SoundSource> gainingExpAudio;
    float minExpForSound = 5;
    float sliderFullDelay = 0.6f; ///< Seconds of the pause at a boundary.
    engine::Handle<engine::Text> startCapText;
    engine::Handle<engine::Text> endCapText;
    BOOST_DESCRIBE_CLASS(ProgressBonusBar, (),
                         (sliderAnimationSpeed, sliders, gainingExpAudio, minExpForSound, sliderFullDelay, startCapText,
                          endCapText),
                         (), ())

    using CapText = std::function<std::string(float boundary)>;
    /// Sets the ascending boundaries, one target per slider, the progress to start from, the cap texts (the
    /// number without one) and what a finished segment does.
    void Refresh(std::vector<float> startAndEndPoints, std::vector<float> sliderTargets, float currentProgress,
                 CapText toEndCapString = nullptr, std::function<void()> sliderFull = nullptr);
    /// Animates slider `index` to its target; `whenFinished` runs once when it gets there.
    void StartAnimation(std::size_t index, std::function<void()> whenFinished);
    /// Animates `slider`, found among `sliders` by identity; throws std::invalid_argument for another slider.
    void StartAnimation(const engine::Slider& slider, std::function<void()> whenFinished);
    /// Starts the current slider's animation again with its callback (after a pause at a boundary).
    void ReenterAnimation();
    /// Moves `slider`, or every slider, to the current progress.
    void UpdateSlider(engine::Slider& slider) const { slider.SetValue(progress_, false); }
    void UpdateAllSliders() const;
    /// A tap: resumes a paused bar at once, or jumps the running slider to its target or the segment's end.
    void NextSliderState();
    /// One frame of `deltaSeconds`.
    void Step(float deltaSeconds);

    float Progress() const { return progress_; }
    State CurrentState() const { return state_; }
    /// The segment the sliders show: it runs from boundary i to boundary i + 1.
    std::optional<std::size_t> SegmentShown() const { return sliderStartIdx_; }
    /// The segment `progress` lies in, never past the last one.
    std::size_t SliderStartIdx() const;

protected:
    void Update() override;

private:
    void ChangeState(State next, const std::function<void()>& setup = nullptr);
    void UpdateSliderEndpoints();
    engine::Slider* Current() const;
    float Target() const;

    std::vector<float> points_;
    std::vector<float> targets_;
    CapText capText_;
    std::function<void()> sliderFull_;
    float progress_ = 0;
    State state_ = State::Stopped;
    float timeInState_ = 0;
    // The slider being animated and what runs when it arrives: set as the bar enters Animating.
    std::size_t Animating_currentSliderIdx = 0;
    std::function<void()> Animating_whenFinished;
    std::optional<std::size_t> sliderStartIdx_;
};

} // namespace client::UI
